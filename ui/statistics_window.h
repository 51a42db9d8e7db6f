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

// The statistics of the file, as OpenStatistics gives them, with a message to the player when the
// file was set aside or could not be read.
OpenedStatistics OpenStatisticsTelling(const std::string& path, QWidget* parent);
// Tells what became of a finished game in the statistics, when there is anything to tell.
void TellRecordedGame(const RecordedGame& recorded, QWidget* parent);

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
    void WidenToTheTable();

    std::string path_;
    QTableWidget* table_;
    QPushButton* clear_;
};

}  // namespace lumo
