// Printing a widget as it shows: scaled to the page with its proportions, after the user picked
// the printer; a cancelled dialog prints nothing.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include "core/ui/Dialogs.h"
#include "core/ui/Printing.h"

namespace {

// A widget of one colour.
struct Swatch : QWidget {
    explicit Swatch(QSize size) {
        resize(size);
        // Fills the widget with the palette's Window colour, so the area it covers on a page can
        // be told by its red pixels.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::red);
        setPalette(p);
    }
};

// The limits leave room for smoothing when scaling, yet white fails clearly with its green and
// blue of 255.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

// Probes just inside and just outside the expected area. A 100x50 widget on a 400x400 page grows
// by min(4, 8) = 4 to 400x200, so pixel (398, 198) is red and (1, 202) is not.
TEST(Printing, TheWidgetFillsThePageAsFarAsItsProportionsAllow) {
    const struct { QSize widget, page; QSize filled; } cases[] = {
        {{100, 50}, {400, 400}, {400, 200}},  // wide: the page's width
        {{50, 100}, {400, 400}, {200, 400}},  // tall: the page's height
        {{400, 400}, {100, 100}, {100, 100}}, // larger than the page: made smaller
    };
    for (const auto& c : cases) {
        Swatch w(c.widget);
        QImage page(c.page, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        RenderWidgetToFit(painter, QRect(QPoint(0, 0), c.page), w);
        painter.end();
        SCOPED_TRACE(testing::Message() << c.widget.width() << "x" << c.widget.height());
        EXPECT_TRUE(IsRed(page.pixel(c.filled.width() - 2, c.filled.height() - 2)));
        // Where the widget fills the page's whole width there is no pixel beyond it to read; the
        // same goes for the height below.
        if (c.filled.width() < c.page.width()) { EXPECT_FALSE(IsRed(page.pixel(c.filled.width() + 2, 1))); }
        if (c.filled.height() < c.page.height()) { EXPECT_FALSE(IsRed(page.pixel(1, c.filled.height() + 2))); }
    }
}

TEST(Printing, TheChosenPrinterGetsThePageAndACancelPrintsNothing) {
    QTemporaryDir dir;
    Swatch w({300, 200});
    // Each round has its own file name, so a file from one can't be mistaken for the other's.
    for (bool accept : {false, true}) {
        const QString pdf = dir.filePath(accept ? QStringLiteral("printed.pdf") : QStringLiteral("cancelled.pdf"));
        bool asked = false;
        SetFormResponder([&](QDialog& d) {
            auto* dialog = qobject_cast<QPrintDialog*>(&d);
            // Any other dialog is refused and leaves asked false, which fails the check below.
            if (!dialog) return int(QDialog::Rejected);
            asked = true;
            // Set on the dialog's own printer, as a user's choice would be. The file appears only
            // if printing really uses that printer, and PDF output needs no device.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        EXPECT_EQ(PrintWidgetToFit(w, nullptr), accept);
        // The responder holds references to this round's variables, so it is removed before they
        // go out of scope.
        SetFormResponder({});
        EXPECT_TRUE(asked);
        QFile f(pdf);
        EXPECT_EQ(f.exists(), accept);
        if (accept) { EXPECT_GT(f.size(), 500); }
    }
}

} // namespace
