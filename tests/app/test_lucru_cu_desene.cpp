// One drawing's life through the real window, by keys and menus: made,
// saved, closed with the question, reopened from Recent Drawings, a
// screenshot pasted and a part drawing imported, then saved again.

#include "ajutor.h"
#include "start/recente.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

using namespace ajutor;

class TestLucruCuDesene : public TestFereastra {
protected:
    void tasta(Qt::Key k) {
        QTest::keyClick(f->plansa, k, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
};

TEST_F(TestLucruCuDesene, DeLaDesenNouLaDesenRedeschisSiCompletat) {
    // The part drawing that is imported at the end.
    {
        editor::Editor e;
        e.adauga_forma(dreptunghi("P", 2000, 0, 120, 80));
        QDir().mkpath(acasa.filePath("piese"));
        e.salveaza(acasa.filePath("piese/usa.quilv"));
    }
    QDir().mkpath(acasa.filePath("lucru"));
    const QString raft = acasa.filePath("lucru/raft.quilv");
    QGuiApplication::clipboard()->clear();

    fa();
    focus_plansa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 600, 400));
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing *");

    // Ctrl+S on a new drawing asks for a name; the suffix comes by itself.
    de_salvat = acasa.filePath("lucru/raft");
    tasta(Qt::Key_S);
    EXPECT_EQ(dialoguri_salvare, 1);
    EXPECT_EQ(ed().cale, raft);
    EXPECT_EQ(f->windowTitle(), "Quilvane - raft.quilv");

    // One more shape, then the window is closed: Save answers the question.
    ed().adauga_forma(dreptunghi("B", 700, 0, 100, 100));
    raspuns = QMessageBox::Save;
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].text, "Save the drawing first?");
    EXPECT_EQ(dialoguri_salvare, 1);

    // The next start: File > Recent Drawings, its first entry by its key.
    intrebari.clear();
    fa();
    focus_plansa();
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing");
    f->meniu_recente->popup(f->mapToGlobal(QPoint(200, 120)));
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->meniu_recente->isVisible());
    QTest::keyClick(f->meniu_recente, Qt::Key_1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(intrebari.empty());
    ASSERT_EQ(forme(ed()), QStringList({"A", "B"}));
    EXPECT_EQ(ed().cale, raft);
    EXPECT_EQ(f->windowTitle(), "Quilvane - raft.quilv");
    focus_plansa();

    // A screenshot taken in another program, pasted with Ctrl+V.
    QImage img(320, 200, QImage::Format_RGB32);
    img.fill(QColor(30, 90, 160));
    QPainter(&img).fillRect(40, 40, 160, 80, Qt::white);
    QGuiApplication::clipboard()->setImage(img);
    tasta(Qt::Key_V);
    ASSERT_EQ(forme(ed()), QStringList({"A", "B", "I1"}));
    EXPECT_TRUE(f->statusBar()->currentMessage().startsWith("Image from clipboard: "));
    EXPECT_EQ(f->windowTitle(), "Quilvane - raft.quilv *");

    // Ctrl+I merges the part drawing, keeping its place; the view takes it in.
    de_deschis = acasa.filePath("piese/usa.quilv");
    tasta(Qt::Key_I);
    const QStringList toate = forme(ed());
    ASSERT_EQ(toate.size(), 4);
    EXPECT_EQ(toate.mid(0, 3), QStringList({"A", "B", "I1"}));
    EXPECT_EQ(ed().selectie, QStringList({toate[3]}));
    EXPECT_EQ(ed().doc->forma(toate[3])->campuri.valoare("x"), "2000");
    EXPECT_EQ(ed().cale, raft);
    const QPointF colt = f->plansa->la_ecran(2120, 0);
    EXPECT_TRUE(f->plansa->rect().contains(colt.toPoint()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(captura("lucru_cu_desene.png")));

    // Ctrl+S writes it all back to the same file, without a dialog.
    tasta(Qt::Key_S);
    EXPECT_EQ(dialoguri_salvare, 1);
    EXPECT_FALSE(ed().modificat);
    EXPECT_EQ(recente::lista(), QStringList({raft}));
    editor::Editor citit;
    citit.deschide(raft);
    EXPECT_EQ(forme(citit), toate);
    EXPECT_TRUE(citit.doc->forma("I1")->imagine.has_value());
}
