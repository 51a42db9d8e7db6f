// Every text of the score table and of the help reads against what lies under it, on a light
// desktop and on a dark one: at least 4.5:1 in relative luminance contrast.
#include <QApplication>
#include <QStyle>
#include <QTextBrowser>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>

#include "model/scoring.h"
#include "resources/pictures.h"
#include "ui/help_window.h"
#include "ui/score_grid.h"
#include "ui/score_panel.h"

using namespace lumo;

namespace {

constexpr double kLeastContrast = 4.5;

double Luminance(QColor colour) {
    auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ink of a text is its glyphs' core: of the pixels in its box, the one that stands out most
// from the ground (the edges, smoothed into the ground, stand out less).
double TextContrast(const QImage& image, const QRect& box, QColor ground) {
    double best = 1.0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, Contrast(QColor(image.pixel(x, y)), ground));
    return best;
}

// A desktop of Fusion with its light colours or with a dark scheme.
QPalette DesktopPalette(bool dark) {
    QPalette palette = QApplication::style()->standardPalette();
    if (!dark) return palette;
    const QColor window(53, 53, 53), base(42, 42, 42), text(240, 240, 240);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Link, QColor(142, 187, 255));
    return palette;
}

// Shown by a test, so that a person can look at them: LUMO_CONTRAST_SHOTS names a folder.
void Keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("LUMO_CONTRAST_SHOTS");
    if (!folder.isEmpty()) image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

class PaletteContrastTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanup();
    void ScoreRowsRead_data();
    void ScoreRowsRead();
    void FoldedStripReads_data();
    void FoldedStripReads();
    void HelpReads_data();
    void HelpReads();

  private:
    QPalette original_;
    Pictures pictures_;
};

void PaletteContrastTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    original_ = QApplication::palette();
}

void PaletteContrastTest::cleanup() {
    QApplication::setPalette(original_);
}

void PaletteContrastTest::ScoreRowsRead_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("menuColour");
    QTest::newRow("light, window colour") << false << true;
    QTest::newRow("light, base colour") << false << false;
    QTest::newRow("dark, window colour") << true << true;
    QTest::newRow("dark, base colour") << true << false;
}

// Numbers and letters, on rows of both shades.
void PaletteContrastTest::ScoreRowsRead() {
    QFETCH(bool, dark);
    QFETCH(bool, menuColour);
    const QPalette palette = DesktopPalette(dark);
    QApplication::setPalette(palette);
    ScoreGrid grid;
    grid.SetSources(
        {[](int column) { return QStringLiteral("Игрок %1").arg(column + 1); },
         [](int column, int row) { return column == 0 ? 47 + row : LetterEntry(1 + row % 4); },
         [this](const QString& name) { return pictures_.Get(name); }});
    grid.resize(180, 200);
    grid.Reset(2);
    grid.FillFirstRow();
    grid.AddRow();
    grid.AddRow();
    grid.SetBodyColour(palette.color(menuColour ? QPalette::Window : QPalette::Base));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QImage shot = grid.viewport()->grab().toImage().scaled(grid.viewport()->size());
    Keep(
        shot,
        QStringLiteral("score-%1-%2").arg(dark ? "dark" : "light", menuColour ? "window" : "base"));
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QColor ground = grid.RowColour(row);
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            const QRect cell = grid.CellRect(column, row).adjusted(1, 1, -1, -1);
            QCOMPARE(QColor(shot.pixel(cell.topLeft())), ground);
            const double contrast = TextContrast(shot, cell, ground);
            if (contrast < kLeastContrast)
                QFAIL(qPrintable(QStringLiteral("row %1, column %2: %3:1")
                                     .arg(row)
                                     .arg(column)
                                     .arg(contrast, 0, 'f', 2)));
        }
    }
}

void PaletteContrastTest::FoldedStripReads_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The strip's score and its letters under the band with the name.
void PaletteContrastTest::FoldedStripReads() {
    QFETCH(bool, dark);
    QApplication::setPalette(DesktopPalette(dark));
    ScorePanel panel;
    panel.Grid()->Reset(2);
    panel.SetStandings([](int column) {
        return ScorePanel::Standing{QStringLiteral("Игрок"), 88 + column, 2};
    });
    panel.resize(ScorePanel::kStripWidth, 300);
    panel.SetScale(1.0);
    panel.SetFolded(true);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QImage shot = panel.grab().toImage().scaled(panel.size());
    Keep(shot, QStringLiteral("strip-%1").arg(dark ? "dark" : "light"));
    // Where the strip lays out the first seat at the design size: the band with the name, the
    // score under it, the letters under that.
    const int band = ScorePanel::kBarHeight + 4 + 15;
    const QRect score(2, band, panel.width() - 4, 22);
    const QRect letters(2, band + 22, panel.width() - 4, 14);
    for (const QRect& box : {score, letters}) {
        const double contrast = TextContrast(shot, box, ScoreGrid::PanelColour());
        if (contrast < kLeastContrast)
            QFAIL(
                qPrintable(QStringLiteral("at %1: %2:1").arg(box.top()).arg(contrast, 0, 'f', 2)));
    }
}

void PaletteContrastTest::HelpReads_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The heading of a page, and the heads of its table on their own ground.
void PaletteContrastTest::HelpReads() {
    QFETCH(bool, dark);
    const QPalette palette = DesktopPalette(dark);
    QApplication::setPalette(palette);
    HelpWindow help;
    help.resize(640, 560);
    help.Open(QStringLiteral("qrc:/help/menu.html"));
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto* browser = help.findChild<QTextBrowser*>();
    QVERIFY(browser != nullptr);
    const QImage shot = browser->viewport()->grab().toImage().scaled(browser->viewport()->size());
    Keep(shot, QStringLiteral("help-%1").arg(dark ? "dark" : "light"));
    const QColor base = palette.color(QPalette::Base);
    QCOMPARE(QColor(shot.pixel(1, 1)), base);

    // The heading is the page's first line: the rows from the first one with any ink to the
    // next one without.
    auto inked = [&](int y) {
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)) != base) return true;
        return false;
    };
    int top = 0;
    while (top < shot.height() && !inked(top))
        ++top;
    int bottom = top;
    while (bottom < shot.height() && inked(bottom))
        ++bottom;
    QVERIFY(bottom > top);
    const double heading = TextContrast(shot, QRect(0, top, shot.width(), bottom - top), base);
    QVERIFY2(heading >= kLeastContrast, qPrintable(QString::number(heading, 'f', 2)));

    // The table heads' ground is the colour that covers the most of the page after the page's
    // own; their text is what lies within its extent.
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    counts.erase(base.rgb());
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    QRect heads;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == ground) heads |= QRect(x, y, 1, 1);
    QVERIFY(heads.height() > 4);
    const double headText = TextContrast(shot, heads, QColor(ground));
    QVERIFY2(headText >= kLeastContrast, qPrintable(QString::number(headText, 'f', 2)));
}

QTEST_MAIN(PaletteContrastTest)
#include "palette_contrast_test.moc"
