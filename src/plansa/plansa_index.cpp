// The box index over the snap table and the queries of shapes near a point.

#include "plansa/plansa.h"

#include <algorithm>
#include <cmath>

namespace plansa {

const IndexForme& Plansa::_index() {
    if (_calc_vazut != ed->calc->numar) _dupa_recalcul();
    if (!_idx) {
        std::vector<std::pair<QString, std::optional<index_spatial::Cutie>>> cutii;
        cutii.reserve(static_cast<size_t>(_prindere_forme.size()));
        std::vector<qsizetype> loc;
        loc.reserve(static_cast<size_t>(_prindere_forme.size()));
        qsizetype i = 0;
        for (const auto& [k, d] : _prindere_forme) {
            // Absent boxes, and boxes that are not finite, are never found.
            if (d->cutie && std::all_of(d->cutie->begin(), d->cutie->end(),
                                        [](double v) { return std::isfinite(v); })) {
                cutii.emplace_back(k, d->cutie);
                loc.push_back(i);
            }
            ++i;
        }
        _idx.emplace(IndexForme{index_spatial::IndexCutii(std::move(cutii)), std::move(loc),
                                &_prindere_forme, std::nullopt});
    }
    return *_idx;
}

bool Plansa::_muta_in_index(const std::vector<std::pair<QString, calcul::Cutie>>& cutii) {
    if (cutii.empty()) return true;
    IndexForme& index = *_idx;
    const QHash<QString, qsizetype>& ordine = index.ordine();
    for (const auto& [n, c] : cutii) {
        // Only keys with a finite box are in the index, in table order.
        const auto it = ordine.constFind(n);
        if (it == ordine.cend()) return false;
        const auto l = std::lower_bound(index.loc.begin(), index.loc.end(), *it);
        if (l == index.loc.end() || *l != *it) return false;
        if (!index.idx.muta(static_cast<int32_t>(l - index.loc.begin()), c)) return false;
    }
    return true;
}

const QHash<QString, qsizetype>& IndexForme::ordine() const {
    if (!ordine_) {
        ordine_.emplace();
        ordine_->reserve(tabel->size());
        for (const auto& [k, d] : *tabel)
            ordine_->insert(k, ordine_->size());
    }
    return *ordine_;
}

std::vector<std::pair<QString, IntrarePtr>> Plansa::_forme_langa(double x, double y, double tol) {
    const IndexForme& index = _index();
    // The index keeps its keys in table order, so its positions ascend in
    // draw order as `ordine` does: no lookup needed to sort them.
    const std::vector<int32_t> poz = index.idx._pozitii(x - tol, y - tol, x + tol, y + tol);
    std::vector<std::pair<QString, IntrarePtr>> r;
    r.reserve(poz.size());
    for (int32_t k : poz) {
        const qsizetype t = index.loc[static_cast<size_t>(k)];
        r.emplace_back((_prindere_forme.begin() + t)->first, _date_la(t));
    }
    return r;
}

const IntrarePtr& Plansa::_date_la(qsizetype poz) {
    auto& [n, d] = *(_prindere_forme.begin() + poz);
    if (!d->complet) d = _date(n);
    return d;
}

std::shared_ptr<const index_spatial::Segmente> Plansa::_segmente_np(const QString& n,
                                                                    const IntrarePtr& d) {
    const auto it = _seg_np.constFind(n);
    if (it != _seg_np.cend() && it->first == d->serie) return it->second;
    auto a = std::make_shared<index_spatial::Segmente>(static_cast<Eigen::Index>(d->seg.size()), 4);
    for (size_t i = 0; i < d->seg.size(); ++i) {
        const SegmentPrindere& s = d->seg[i];
        const auto k = static_cast<Eigen::Index>(i);
        (*a)(k, 0) = s.a.x;
        (*a)(k, 1) = s.a.y;
        (*a)(k, 2) = s.b.x;
        (*a)(k, 3) = s.b.y;
    }
    _seg_np.insert(n, {d->serie, a});
    return a;
}

} // namespace plansa
