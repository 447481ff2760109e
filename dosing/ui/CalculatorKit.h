#pragma once
// The placed controls of the calculator pages of fixed layout (calcium reactor, kalkwasser): a
// label and a spin edit at a place on their parent, under their object names.
#include <QLabel>
#include <QRect>

#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"

inline QLabel* PlacedLabel(QWidget* parent, const char* name, QRect at, bool wrap = false) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(at);
    l->setWordWrap(wrap);
    return l;
}

inline TFloatSpinEdit* PlacedEditor(QWidget* parent, const char* name, int decimals, QRect at) {
    auto* e = named(new TFloatSpinEdit(parent, decimals, 1), name);
    e->setGeometry(at);
    return e;
}
