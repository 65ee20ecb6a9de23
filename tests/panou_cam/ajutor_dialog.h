#pragma once

// The operation dialog on a machine of the test's own: two flat end mills, a
// drill, two V-bits, a ball nose and a form tool; the message boxes and the
// modal runner answered by the test.

#include "ajutor_panou.h"
#include "cam/lucrare.h"
#include "panou_cam/dialog_operatie.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace ajutor_cam {

inline Json scula(const char* id, const char* tip, int numar, const char* nume, double diametru,
                  double unghi = 90) {
    return {{"id", id},     {"tip", tip},           {"numar", numar},
            {"nume", nume}, {"diametru", diametru}, {"unghi", unghi}};
}

// In library order: a V-bit first, so that no kind finds its tool by luck.
inline std::vector<Json> biblioteca_test() {
    return {scula("v90", "v", 4, "V 90", 12, 90),    scula("f6", "cilindrica", 1, "Mill 6", 6),
            scula("b8", "burghiu", 3, "Drill 8", 8), scula("f3", "cilindrica", 2, "Mill 3", 3),
            scula("s6", "sferica", 6, "Ball 6", 6),  scula("v60", "v", 5, "V 60", 6, 60),
            scula("m7", "forma", 7, "Ogee", 10)};
}

struct Mesaj {
    QString fel, titlu, text;
};

class MediuDialog : public MediuPanou {
protected:
    std::vector<Mesaj> mesaje;
    std::unique_ptr<panou_cam::DialogOperatie> d;

    void SetUp() override {
        MediuPanou::SetUp();
        profil("Masina", "ISO", "{}", {}, biblioteca_test());
        profiluri::alege("Masina");
        comenzi::dialoguri().avertisment = [this](QWidget*, const QString& t, const QString& m) {
            mesaje.push_back({QStringLiteral("avertisment"), t, m});
        };
        comenzi::dialoguri().informatie = [this](QWidget*, const QString& t, const QString& m) {
            mesaje.push_back({QStringLiteral("informatie"), t, m});
        };
    }
    void TearDown() override {
        d.reset();
        MediuPanou::TearDown();
    }

    static lucrare::Operatie operatie(const Json& campuri) {
        return lucrare::Operatie::din_dict(campuri);
    }

    // The dialog built and shown, as the page opens it.
    panou_cam::DialogOperatie&
    deschide(const lucrare::Operatie& op, const QStringList& selectie = {},
             const panou_cam::Layere& layere = {}, panou_cam::Relief3D relief = {},
             panou_cam::Automat automat = {}, const lucrare::Material& m = {}) {
        d = std::make_unique<panou_cam::DialogOperatie>(op, m, selectie, layere, nullptr,
                                                        std::move(relief), std::move(automat));
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return *d;
    }

    // The OK button pressed with the mouse.
    void ok() {
        auto* b = d->findChild<QDialogButtonBox*>();
        QTest::mouseClick(b->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    // A choice made as a user makes it: the list focused, then the arrow keys.
    static void alege(QComboBox* c, int index) {
        c->setFocus();
        while (c->currentIndex() < index)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > index)
            QTest::keyClick(c, Qt::Key_Up);
    }
    static void alege_date(QComboBox* c, const QVariant& v) {
        const int i = c->findData(v);
        ASSERT_GE(i, 0) << v.toString().toStdString();
        alege(c, i);
    }
    // A number typed and committed by leaving the box (keyboard tracking is
    // off; Return would also press the dialog's default button, OK).
    static void tasteaza(QDoubleSpinBox* s, const QString& text) {
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, text);
        QTest::keyClick(s, Qt::Key_Tab);
    }

    QStringList texte_lista(const QListWidget& l) const {
        QStringList r;
        for (int i = 0; i < l.count(); ++i)
            r << l.item(i)->text();
        return r;
    }
};

inline QString dosar_desen() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
    QDir().mkpath(dir);
    return dir;
}

} // namespace ajutor_cam
