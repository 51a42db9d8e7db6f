// The program's own help: Russian pages built into the executable, shown in a window of the
// program. Each window of the game carries a help context; F1 opens the page of the context of
// the focused window.
#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace lumo {

inline constexpr int kHelpTable = 10;
inline constexpr int kHelpPlayers = 40;
inline constexpr int kHelpParameters = 50;
inline constexpr int kHelpStatistics = 60;
inline constexpr int kHelpSuitOrder = 80;
inline constexpr int kHelpNetwork = 90;

// The page of a help context ("" for a context without a page), and the contents page.
QString HelpPageOf(int context);
QString HelpContentsPage();
// The rules of the game, which «Правила игры» opens.
QString HelpRulesPage();

// The help context of a widget: its own, or that of the nearest widget around it within the same
// window; 0 when none has one.
int HelpContextFor(const QWidget* widget);
void MarkHelpContext(QWidget* widget, int context);

// Where the help window goes (outer rectangles, frames included) beside the table's window on
// the screen's available area.
QRect HelpPlace(const QRect& table, const QRect& screen, QSize size);

// The colours of the pages' headings, table heads and links for a palette: dark inks on a light
// ground, light ones on a dark desktop's.
QString HelpStyleSheet(const QPalette& palette);

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void Open(const QString& page);
    QString CurrentPage() const;
    // Placed beside the game's window, on its screen.
    void PlaceBeside(const QWidget* table);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void FollowPalette();

    QTextBrowser* browser_;
};

}  // namespace lumo
