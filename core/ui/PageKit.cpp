#include "core/ui/PageKit.h"

#include <QFrame>

const char* const kHighlightBorderProperty = "HighlightBorder";
const char* const kPageHeaderStyle = "font-size: 20px; font-weight: bold; color: #1c4e80;";

QLabel* PageHeader(QWidget* page, const char* name, int x, int width) {
    auto* header = named(new QLabel(page), name);
    header->setGeometry(x, 4, width, 30);
    header->setStyleSheet(QString::fromLatin1(kPageHeaderStyle));
    return header;
}

QFrame* HighlightBorder(QWidget* parent, const char* name) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    f->setStyleSheet(QStringLiteral("QFrame { border: 3px solid #ff8c00; border-radius: 4px; background: transparent; }"));
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setProperty(kHighlightBorderProperty, true);
    f->hide();
    return f;
}

QObject* FindNamedObject(QWidget* root, const QString& name) {
    QObject* o = root ? root->findChild<QObject*>(name) : nullptr;
    if (!o) ReportUnresolvedName(TNameKind::Control, name);
    return o;
}

void SetCaptionOf(QWidget* root, const QString& name, const QString& text) {
    if (auto* l = FindNamed<QLabel>(root, name)) l->setText(text);
}

void SetVisibleOf(QWidget* root, const QString& name, bool visible) {
    if (auto* w = FindNamed<QWidget>(root, name)) w->setVisible(visible);
}
