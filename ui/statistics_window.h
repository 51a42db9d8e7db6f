// "Статистика": the games that ended, per player name, as a table, with a button that clears
// them after a confirmation.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "storage/statistics_file.h"

class QPushButton;
class QTableWidget;

namespace lumo {

// The statistics of the file. A damaged file is set aside (renamed) with a message to the
// player, and the statistics start afresh; a missing one is simply empty.
Statistics ReadStatisticsOrStartAfresh(const std::string& path, QWidget* parent);

class StatisticsWindow : public QDialog {
    Q_OBJECT
  public:
    StatisticsWindow(std::string path, QWidget* parent = nullptr);

    // Asked before the statistics are cleared; a test may answer in place of the user.
    std::function<bool()> confirmClear;

    QTableWidget* Table() const { return table_; }
    QPushButton* ClearButton() const { return clear_; }
    void Clear();

  private:
    void Fill(const Statistics& statistics);

    std::string path_;
    QTableWidget* table_;
    QPushButton* clear_;
};

}  // namespace lumo
