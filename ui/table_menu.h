// The table window's menu bar: its commands by name with their keys, each held for a move
// boundary where it opens a dialog or changes the game, and whether a menu is open, which holds
// the computers before their next move.
#pragma once

#include <QObject>

class QAction;

namespace lumo {

class TableFrame;
class TableWindow;

class TableMenu : public QObject {
    Q_OBJECT
  public:
    TableMenu(TableWindow& window, TableFrame& frame);

    QAction* Command(const char* name) const;  // "NewGame" ... "ChooseParameters"
    void SetCommandEnabled(const char* name, bool enabled);
    bool Open() const { return menusOpen_ > 0; }

  private:
    TableWindow& window_;
    TableFrame& frame_;
    int menusOpen_ = 0;
};

}  // namespace lumo
