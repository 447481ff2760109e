#pragma once
// What the user does in a number editor: replaces its text key by key and presses Enter.
#include <QString>
#include <QTest>

#include "core/ui/widgets/Controls.h"

inline void TypeAndEnter(TFloatSpinEdit* editor, const QString& text) {
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}
inline void TypeAndEnter(TFloatSpinEdit* editor, const char* text) { TypeAndEnter(editor, QString::fromLatin1(text)); }
