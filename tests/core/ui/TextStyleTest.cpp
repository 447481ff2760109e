/*
 * Checks SetTextStyle and TLinkLabel against what Qt paints for the same style sheet. A helper
 * grabs a small parent with one styled widget on it, and the painting test compares three such
 * images: styled by sheet, styled by SetTextStyle, and without text. Two further tests read the
 * widget's style sheet, font and palette instead, which tell whether declarations became a font
 * and colours or were left to a sheet. The link test compares images again and drives the hovering
 * with events sent straight to the widget.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"

namespace {

// A widget of each kind whose text the pages style, on a parent of a plain window colour.
template <class W>
QImage rendered(const QString& text, bool enabled, const std::function<void(W*)>& style) {
    // The parent lives only for this call and takes the widget with it, so style must not keep the
    // pointer. The image is of the parent, so the background around the widget is compared too.
    QWidget parent;
    parent.setFixedSize(240, 40);
    auto* w = new W;
    w->setParent(&parent);
    w->setText(text);
    w->setGeometry(2, 2, 236, 36);
    w->setEnabled(enabled);
    w->show();
    // Styling comes after show, so both ways of styling act on a visible widget whose text,
    // geometry and enabled state are already set.
    style(w);
    return parent.grab().toImage();
}

template <class W>
void expectSameAsSheet(const char* css, bool enabled) {
    const QString text = QStringLiteral("Salinity 35.0 psu");
    const QString declarations = QString::fromLatin1(css);
    const QImage sheet = rendered<W>(text, enabled, [&](W* w) { w->setStyleSheet(declarations); });
    const QImage own = rendered<W>(text, enabled, [&](W* w) { SetTextStyle(w, declarations); });
    const QImage none = rendered<W>(QString(), enabled, [](W*) {});
    // Without this check, two images that both lack the text would count as equal and the
    // comparison below would prove nothing.
    EXPECT_NE(sheet, none) << "the text is painted";
    EXPECT_EQ(sheet, own) << W::staticMetaObject.className() << " \"" << css << "\"" << (enabled ? "" : " disabled");
}

} // namespace

// What the declarations give is painted as a style sheet of them paints it, pixel for pixel.
TEST(TextStyle, PaintsWhatTheStyleSheetPaints) {
    const char* const cases[] = {
        "color: #1c4e80;",
        "color: #c00;",
        "color: white; font-size: 26px; font-weight: bold;",
        "color: rgb(200, 70, 60); font-weight: bold;",
        "font-size: 10px;",
        "font-weight: bold;",
        "font-weight: 600;",
        "font-weight: normal; color: #202020;",
        "color: #607080; font-style: italic;",
        "color: #8fc6f0; font-weight: bold; letter-spacing: 1px;",
        "color: #005aaa; background: transparent;",
        "  font-size: 11px ;color:#33475b",
    };
    // Twelve declarations, two enabled states and three kinds of widget make 72 comparisons. The
    // disabled half matters because a sheet's plain colour holds for a disabled widget as well.
    for (const char* css : cases) {
        for (const bool enabled : {true, false}) {
            expectSameAsSheet<QLabel>(css, enabled);
            expectSameAsSheet<QCheckBox>(css, enabled);
            expectSameAsSheet<QPushButton>(css, enabled);
        }
    }
}

// Anything beyond a text's look stays a style sheet, unchanged; so does a declaration whose value
// is not understood.
TEST(TextStyle, LeavesEverythingElseToAStyleSheet) {
    const char* const cases[] = {
        "QGroupBox { font-weight: bold; }",
        "#PanTankdata { border: 1px solid #c8d4e0; }",
        "background: #eef3f8;",
        "color: #4a6a8a; margin-top: 6px;",
        "font-size: 1.5em;",
        "font-weight: heavy;",
        "color: rgb(300, 0, 0);",
        "color: nosuchcolour;",
        "color",
    };
    for (const char* css : cases) {
        QLabel l;
        SetTextStyle(&l, QString::fromLatin1(css));
        // The sheet must come back character for character, which shows that nothing was split
        // off: in "color: #4a6a8a; margin-top: 6px;" the colour stays in the sheet together with
        // the margin.
        EXPECT_EQ(l.styleSheet(), QString::fromLatin1(css)) << css;
    }
    // The painting test gives a button these same declarations; they match there because the
    // button receives the real sheet, as seen here.
    QPushButton b;
    SetTextStyle(&b, u"color: #005aaa; background: transparent;");
    EXPECT_EQ(b.styleSheet(), QStringLiteral("color: #005aaa; background: transparent;")) << "a button paints its background";
}

// A call replaces what the last one gave, as a new style sheet replaces the old one; what is not
// named stays the parent's, also when the parent's font changes afterwards.
TEST(TextStyle, ReplacesTheLastLookAndInheritsTheRest) {
    QWidget parent;
    // This is a copy, so later changes to parentFont reach the widgets only through setFont.
    QFont parentFont = parent.font();
    parentFont.setPixelSize(13);
    parent.setFont(parentFont);
    auto* l = new QLabel(QStringLiteral("x"), &parent);
    SetTextStyle(l, u"font-weight: bold; color: #c0392b;");
    EXPECT_TRUE(l->font().bold());
    EXPECT_EQ(l->font().pixelSize(), 13);
    EXPECT_EQ(l->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0xc0, 0x39, 0x2b));

    SetTextStyle(l, u"font-size: 10px;");
    // The second call names neither weight nor colour, so both must fall back to the parent's
    // instead of keeping the bold and the red of the first call.
    EXPECT_FALSE(l->font().bold());
    EXPECT_EQ(l->font().pixelSize(), 10);
    EXPECT_EQ(l->palette().color(QPalette::WindowText), parent.palette().color(QPalette::WindowText));

    parentFont.setItalic(true);
    parent.setFont(parentFont);
    EXPECT_TRUE(l->font().italic()) << "an attribute not named follows the parent";
    EXPECT_EQ(l->font().pixelSize(), 10);

    l->setStyleSheet(QStringLiteral("color: red;"));
    SetTextStyle(l, u"font-weight: bold;");
    EXPECT_TRUE(l->styleSheet().isEmpty()) << "an earlier style sheet is replaced as well";
    EXPECT_NE(l->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// A link paints its colours, and its hover background, as the style sheets of them paint them.
TEST(TextStyle, ALinkPaintsItsColoursAsTheirStyleSheets) {
    const QColor normal(0, 90, 170), hover(0, 120, 215), back(255, 240, 200);
    const QString text = QStringLiteral("Data-Source");
    const QImage asSheet = rendered<QLabel>(text, true, [&](QLabel* l) {
        l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(normal.name()));
    });
    const QImage asSheetHovered = rendered<QLabel>(text, true, [&](QLabel* l) {
        l->setStyleSheet(QStringLiteral("color: %1; background-color: %2;").arg(hover.name(), back.name()));
    });
    const QImage link = rendered<TLinkLabel>(text, true, [&](TLinkLabel* l) { l->setHoverColors(normal, hover, back); });
    const QImage hovered = rendered<TLinkLabel>(text, true, [&](TLinkLabel* l) {
        l->setHoverColors(normal, hover, back);
        // The three points are the local, scene and global position. Sending the event directly
        // makes the hover independent of where the real pointer is.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(l, &enter);
    });
    const QImage left = rendered<TLinkLabel>(text, true, [&](TLinkLabel* l) {
        l->setHoverColors(normal, hover, back);
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(l, &enter);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(l, &leave);
    });
    EXPECT_EQ(link, asSheet);
    EXPECT_EQ(hovered, asSheetHovered);
    EXPECT_NE(hovered, link);
    // Leaving must bring back both the text colour and the transparent background, so the image
    // equals the unhovered sheet again.
    EXPECT_EQ(left, asSheet);
}
