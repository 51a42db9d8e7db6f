// Shows one dialog at a time for a person or a screenshot to look at:
//   dialog_gallery suit|players|players2|players4|parameters|gameover|about|credits
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "dialog_test_support.h"
#include "resources/pictures.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/game_over_dialog.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/dialogs/radio_group.h"
#include "ui/dialogs/suit_order_dialog.h"

using namespace lumo;

// With no argument the players dialog opens. A word that matches none of the branches ends in the
// last one, so it shows the about box just as "about" does.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString which = argc > 1 ? argv[1] : "players";
    Pictures cache;
    // Turns the cache into the callable the dialogs take. The callable keeps a pointer to this
    // object, so the object is declared ahead of the dialogs and outlives them.
    struct {
        Pictures& cache;
        PictureSource Source() {
            return [this](const QString& name) { return cache.Get(name); };
        }
    } pictures{cache};
    GameState state;
    PlayersDialog players;
    players.NameEdit(1)->setText("Александр Пушкин");
    if (which == "suit") {
        SuitOrderDialog form([&](const QString& name, QSize) { return cache.Get(name); });
        form.Ask(3);
    } else if (which.startsWith("players")) {
        // Item 0 means two players, who sit at seats 1 and 3, so seat 3 is the one given a name
        // and a closed hand.
        if (which == "players2") {
            players.PlayerCountGroup()->SetItemIndex(0);
            players.KindGroup(3)->SetItemIndex(0);
            players.NameEdit(3)->setText("Маша");
            players.CardsGroup(3)->SetItemIndex(1);
        }
        if (which == "players4") players.PlayerCountGroup()->SetItemIndex(2);
        players.exec();
    } else if (which == "parameters") {
        ParametersDialog form(state, pictures.Source());
        form.exec();
    } else if (which == "gameover") {
        state.PlayerCount = 4;
        // Indexed by seat with element 0 unused: seats 1 and 3 hold four letters and lose, seat 2
        // wins with one.
        state.Letters = {0, 4, 1, 4, 2};
        state.CurrentPlayer = 2;
        players.PlayerCountGroup()->SetItemIndex(2);
        players.ComputerNameBox(2)->setCurrentIndex(1);
        players.ComputerNameBox(3)->setCurrentIndex(2);
        GameOverDialog form;
        form.ShowResult(state, [&players](int seat) { return players.ShownName(seat); });
    } else {
        AboutBox box(pictures.Source(), nullptr);
        // The zero timer fires once exec() runs its event loop, so the double click reaches a box
        // already open.
        if (which == "credits") QTimer::singleShot(0, &box, [&box] { box.AppIconDblClick(); });
        box.exec();
    }
    return 0;
}
