// The score table: a fixed header row with the names of the seats in play, then one row per
// finished round with every seat's running score, or the letters of «ЛУМО» a seat has collected
// in the round it passed 100. The grid draws itself; the history it shows stays in the game
// state and is read at every repaint.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFontMetrics>
#include <QPixmap>
#include <QStringList>
#include <functional>

namespace lumo {

// From this many rows on the score table shows a scroll bar and its columns narrow.
inline constexpr int kScoreRowsBeforeNarrowing = 25;

class ScoreGrid : public QAbstractScrollArea {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 20;  // at the design size
    static constexpr int kFontSize = 11;
    static constexpr int kLineWidth = 1;
    static constexpr int kNarrowing = 18;  // room for the vertical scroll bar

    struct Sources {
        std::function<QString(int column)> name;  // header text of a column
        std::function<int(int column, int historyRow)> entry;
        std::function<QPixmap(const QString& name)> picture;
    };

    explicit ScoreGrid(QWidget* parent = nullptr);
    void SetSources(Sources sources) { sources_ = std::move(sources); }

    // The table's palette: a deep green band for the names, rows of light paper, and the panel's
    // own green where there are no rows.
    static QColor HeaderColour() { return {22, 78, 44}; }
    static QColor HeaderTextColour() { return {236, 232, 200}; }
    static QColor PanelColour() { return {14, 58, 32}; }
    // The ground of a row as painted: the body colour, tinted green, every other row a shade
    // deeper so that a row reads across.
    QColor RowColour(int row) const;
    // The ink of a row's numbers and of its letters: dark on a light row, light on a dark one,
    // so that they read on the rows a dark desktop gives as well as on paper.
    QColor RowTextColour(int row) const;
    QColor LetterColour(int row) const;
    // The width the columns need for the names, the scores and the letters at a scale: with
    // each name on one line, or with the names that need it on two.
    int ContentWidth(double scale, bool twoLines = false) const;
    // The header row: one line high, or two when a name its column cannot hold stands on two.
    int HeaderHeight() const;

    // A new game: the header and one blank body row, normal widths.
    void Reset(int columns);
    // The blank body row now stands for the first history row.
    void FillFirstRow();
    // One more row, scrolled into view.
    void AddRow();
    void Narrow();
    void Restore(int columns, int historyRows);
    // The names over the columns changed (a guest took a seat): they are painted anew, and the
    // table may take another width for them.
    void NamesChanged();
    void SetBodyColour(const QColor& colour);
    // The table's scale: row heights and the face grow with it, as the letters do.
    void SetScale(double scale);
    int RowHeight() const { return rowHeight_; }

    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }
    int ColumnWidth() const { return columnWidth_; }
    bool BodyBlank() const { return blank_; }
    bool IsNarrow() const { return narrow_; }
    QColor BodyColour() const { return bodyColour_; }
    int TopRow() const;  // first body row in view
    int VisibleBodyRows() const;

    // What a cell shows: a number as text, a letter picture by name, or nothing.
    QString CellText(int column, int row) const;
    QString CellPicture(int column, int row) const;

    // What a cell shows of its text: a name too wide for its column stands on two lines (its
    // words over its seat number), and what two lines cannot hold is shortened at its end,
    // keeping the seat number of «Лумик (2)» whole; the whole name is the cell's tooltip.
    QString ShownText(int column, int row) const;
    // Where a cell lies in the viewport, by its row on the screen (0: the header).
    QRect CellRect(int column, int visualRow) const;

  signals:
    // The columns or their content changed: the panel may want another width.
    void ColumnsChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    void SizeColumns();
    void UpdateScrollBar();
    int Pitch() const { return rowHeight_ + kLineWidth; }
    int HeaderPitch() const { return HeaderHeight() + kLineWidth; }
    QFont HeaderFont() const;
    bool TwoLineHeader() const;
    static QStringList HeaderLines(const QString& name, const QFontMetrics& metrics, int room);

    Sources sources_;
    int columns_ = 4;
    int rows_ = 2;
    bool blank_ = true;
    bool narrow_ = false;
    int columnWidth_ = 45;
    QColor bodyColour_ = Qt::white;
    int rowHeight_ = kRowHeight;
};

}  // namespace lumo
