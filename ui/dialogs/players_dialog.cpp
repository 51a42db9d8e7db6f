/*
 * Builds the players dialog and carries its settings to and from GameState. The constructor makes
 * the four seat panels and then sets the defaults through the radio groups, whose Click signal
 * runs KindChosen and PlayerCountChosen, so a choice made in code and one made by mouse have the
 * same effects. Those two handlers decide which panels, name controls and level lists can be seen.
 * The readers take their answers straight from the controls, SetFrom loads a state into them and
 * CopyInto writes them back. Seats count from 1, so entry 0 of the per-seat arrays is unused.
 */
#include "ui/dialogs/players_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/names.h"
#include "ui/dialogs/dialog_font.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/name_validator.h"
#include "ui/dialogs/radio_group.h"

namespace lumo {

namespace {

constexpr int kPanelWidth = 210;
constexpr int kPanelHeight = 185;
// Positions in the "Играет" group, where 0 is a human; they have to follow the order of the items
// given in BuildSeat.
constexpr int kKindComputer = 1;
constexpr int kKindNetwork = 2;

// Panels sit as the seats do at the table: 2 top left, 3 top right, 1 bottom left, 4 bottom
// right. The seat number goes in the corner nearest the middle of the dialog.
QPoint PanelPlace(int seat) {
    const bool right = seat == 3 || seat == 4;
    const bool bottom = seat == 1 || seat == 4;
    // The right column starts at x = 4 + 210 = 214. The bottom row starts at y = 4 + 185 = 189 and
    // ends at 374, inside the fixed height of 376.
    return {right ? 4 + kPanelWidth : 2, bottom ? 4 + kPanelHeight : 2};
}
bool IsTopPanel(int seat) {
    return seat == 2 || seat == 3;
}
bool IsLeftPanel(int seat) {
    return seat == 1 || seat == 2;
}

}  // namespace

PlayersDialog::PlayersDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("PlayersDialog");
    setWindowTitle("Игроки");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(497, 376);
    SetHelpContext(this, 40);
    UseDialogFont(this);

    // The panels come before any choice is made, because the handlers of the groups reach for the
    // panels, lists and fields built here.
    for (int seat = 1; seat <= kSeats; ++seat)
        BuildSeat(seat);

    playerCount_ = new RadioGroup("Играют", {"2", "3", "4"}, this);
    playerCount_->setObjectName("PlayerCountGroup");
    playerCount_->setGeometry(428, 4, 65, 86);
    connect(playerCount_, &RadioGroup::Click, this, &PlayersDialog::PlayerCountChosen);

    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(428, 346, 65, 25);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

    // The defaults: three players, seat 1 a human, the others the computer, every hand open,
    // every name list on its first name, every name field empty.
    for (int seat = 1; seat <= kSeats; ++seat) {
        // A new group stands at -1, so this first choice counts as a change and runs KindChosen,
        // which hides the controls the seat does not need.
        KindGroup(seat)->SetItemIndex(seat == 1 ? 0 : 1);
        CardsGroup(seat)->SetItemIndex(0);
    }
    // Item 1 means 1 + 2 = 3 players; the handler then hides the panel of seat 4.
    playerCount_->SetItemIndex(1);
}

void PlayersDialog::BuildSeat(int seat) {
    const size_t i = static_cast<size_t>(seat);
    auto* panel = new QFrame(this);
    panel->setObjectName(QString("P%1").arg(seat));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(QRect(PanelPlace(seat), QSize(kPanelWidth, kPanelHeight)));
    panels_[i] = panel;

    // Top panels carry their groups above the name, bottom panels below it, so the numbers
    // and names meet in the middle of the dialog.
    const bool top = IsTopPanel(seat);
    // The taller group is 90 high: in a top panel it ends at 96, above the name at 106, and in a
    // bottom panel the name ends at 76, above the groups at 88.
    const int groupsTop = top ? 6 : 88;
    const int nameTop = top ? 106 : 52;
    const int numberTop = top ? 138 : 6;
    // The level sits on the side of the name away from the groups, clear of the number.
    const int levelTop = top ? nameTop + 30 : nameTop - 30;

    auto* kind = new RadioGroup("Играет", {"Человек", "Компьютер", "Игрок по сети"}, panel);
    kind->setObjectName(QString("KindGroup%1").arg(seat));
    kind->setGeometry(3, groupsTop, 116, 90);
    auto* cards = new RadioGroup("Карты", {"Открыты", "Закрыты"}, panel);
    cards->setObjectName(QString("CardsGroup%1").arg(seat));
    cards->setGeometry(121, groupsTop, 86, 76);
    kinds_[static_cast<size_t>(seat)] = kind;
    cards_[static_cast<size_t>(seat)] = cards;
    // Nothing is chosen while the panel is being built, so KindChosen first runs when the controls
    // made below exist.
    connect(kind, &RadioGroup::Click, this, [this, seat] { KindChosen(seat); });

    auto* nameCaption = new QLabel("Имя", panel);
    nameCaption->setGeometry(8, nameTop + 3, 30, 16);

    auto* combo = new QComboBox(panel);
    combo->setObjectName(QString("ComboBox%1").arg(seat));
    for (const char* name : kComputerNames)
        combo->addItem(QString::fromUtf8(name));
    combo->setGeometry(40, nameTop, 138, 24);
    combos_[i] = combo;

    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QString("Edit%1").arg(seat));
    edit->setValidator(new NameValidator(edit));
    // The same rectangle as the name list: KindChosen shows one of the two and hides the other.
    edit->setGeometry(40, nameTop, 138, 24);
    edits_[i] = edit;

    auto* level = new QComboBox(panel);
    level->setObjectName(QString("LevelBox%1").arg(seat));
    level->setToolTip("Уровень игры компьютера");
    // A level's row must equal its enum value: SetLevel casts the level to a row, and Level uses
    // the row as an index into kComputerLevels.
    for (const char* name : {"Лёгкий", "Классический", "Сильный", "Эксперт"})
        level->addItem(QString::fromUtf8(name));
    level->setCurrentIndex(static_cast<int>(ComputerLevel::Classic));
    // The list spans x 40 to 150, while the number starts at 176 in a left panel and ends at 34 in
    // a right one, so they may overlap in height.
    level->setGeometry(40, levelTop, 110, 24);
    levels_[i] = level;

    auto* number = new QLabel(QString::number(seat), panel);
    number->setObjectName(QString("Label%1").arg(seat));
    QFont font = number->font();
    font.setPixelSize(19);
    font.setBold(true);
    number->setFont(font);
    QPalette palette = number->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 128, 192));
    number->setPalette(palette);
    number->setAlignment(Qt::AlignCenter);
    number->setGeometry(IsLeftPanel(seat) ? kPanelWidth - 34 : 6, numberTop, 28, 36);
    seatLabels_[i] = number;
}

// Two players sit at seats 1 and 3, a third takes seat 2 and a fourth seat 4, so only panels 2 and
// 4 come and go.
void PlayersDialog::PlayerCountChosen(int index) {
    const int players = index + 2;
    SeatLabel(3)->setText(players == 2 ? "2" : "3");
    Panel(2)->setVisible(players >= 3);
    Panel(2)->setEnabled(players >= 3);
    Panel(4)->setVisible(players == 4);
    Panel(4)->setEnabled(players == 4);
}

void PlayersDialog::KindChosen(int seat) {
    const int kind = KindGroup(seat)->ItemIndex();
    // With nothing chosen, shownKind_ keeps the last real kind, so clearing a computer seat and
    // choosing the computer again leaves its level alone.
    if (kind < 0) return;
    if (kind == 0) CardsGroup(seat)->SetItemIndex(0);  // a human starts with the cards open
    // A player at another screen keeps the cards from this one.
    if (kind == kKindNetwork && shownKind_[static_cast<size_t>(seat)] != kKindNetwork)
        CardsGroup(seat)->SetItemIndex(1);
    // Compared with the previous kind, so shownKind_ may be updated only afterwards. A seat going
    // from computer to network and back gets the default level again.
    if (kind == kKindComputer && shownKind_[static_cast<size_t>(seat)] != kKindComputer)
        SetLevel(seat, defaultLevel_);
    shownKind_[static_cast<size_t>(seat)] = kind;
    // A network seat is named by its player when they join; until then the computer's name.
    ComputerNameBox(seat)->setVisible(kind != 0);
    LevelBox(seat)->setVisible(kind == kKindComputer);
    NameEdit(seat)->setVisible(kind == 0);
}

void PlayersDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    OkButton->setFocus();
}

int PlayersDialog::PlayerCount() const {
    return PlayerCountGroup()->ItemIndex() + 2;
}
// Folds a network seat into the computer kind; a caller that must tell them apart asks
// NetworkSeat. An empty choice stays -1.
int PlayersDialog::PlayerKind(int seat) const {
    const int kind = KindGroup(seat)->ItemIndex();
    return kind == kKindNetwork ? kKindComputer : kind;
}
bool PlayersDialog::NetworkSeat(int seat) const {
    return KindGroup(seat)->ItemIndex() == kKindNetwork;
}
// Switching off touches a seat only if it is a network seat, so a human seat stays human.
void PlayersDialog::SetNetworkSeat(int seat, bool network) {
    if (network)
        KindGroup(seat)->SetItemIndex(kKindNetwork);
    else if (NetworkSeat(seat))
        KindGroup(seat)->SetItemIndex(kKindComputer);
}
int PlayersDialog::CardsClosed(int seat) const {
    return CardsGroup(seat)->ItemIndex();
}
int PlayersDialog::ComputerNameIndex(int seat) const {
    return ComputerNameBox(seat)->currentIndex();
}

ComputerLevel PlayersDialog::Level(int seat) const {
    const int index = LevelBox(seat)->currentIndex();
    // An empty list selection gives -1, which falls back to Classic instead of indexing the array.
    return index >= 0 && index < static_cast<int>(kComputerLevels.size())
               ? kComputerLevels[static_cast<size_t>(index)]
               : ComputerLevel::Classic;
}

void PlayersDialog::SetLevel(int seat, ComputerLevel level) {
    LevelBox(seat)->setCurrentIndex(static_cast<int>(level));
}

SeatLevels PlayersDialog::Levels() const {
    SeatLevels levels{};
    // Entry 0 belongs to no seat.
    levels[0] = ComputerLevel::Classic;
    for (int seat = 1; seat <= kSeats; ++seat)
        levels[static_cast<size_t>(seat)] = Level(seat);
    return levels;
}

QString PlayersDialog::SeatName(int seat) const {
    // Goes by PlayerKind, so a network seat answers with the computer name.
    return PlayerKind(seat) != 0 ? ComputerNameBox(seat)->currentText() : NameEdit(seat)->text();
}

int PlayersDialog::ShownNumber(int seat) const {
    return PlayerCount() == 2 && seat == 3 ? 2 : seat;
}

QString PlayersDialog::ShownName(int seat) const {
    // The name before any number is added. Both sides of the comparison below use it, so a
    // nameless human is compared as "Игрок N", not as an empty string.
    const auto plain = [this](int k) {
        const QString name = SeatName(k);
        if (PlayerKind(k) == 0 && name.trimmed().isEmpty())
            return QStringLiteral("Игрок %1").arg(ShownNumber(k));
        return name;
    };
    const QString name = plain(seat);
    for (int other = 1; other <= kSeats; ++other) {
        if (other == seat || !IsSeatInPlay(PlayerCount(), other)) continue;
        // Outer spaces do not make names differ. With two players both called "Анна", seat 1 shows
        // "Анна (1)" and seat 3 "Анна (2)".
        if (plain(other).trimmed() == name.trimmed())
            return QStringLiteral("%1 (%2)").arg(name.trimmed()).arg(ShownNumber(seat));
    }
    return name;
}

QByteArray PlayersDialog::StoredName(int seat) const {
    return StoredNameOf(NameEdit(seat)->text());
}

// Levels are not copied, and a network seat is written as kind 1, so a state alone cannot bring
// either back.
void PlayersDialog::CopyInto(GameState& state) const {
    state.PlayerCount = PlayerCount();
    for (int seat = 1; seat <= kSeats; ++seat) {
        const size_t i = static_cast<size_t>(seat);
        state.PlayerKind[i] = PlayerKind(seat);
        state.CardsClosed[i] = CardsClosed(seat);
        state.ComputerNameIndex[i] = ComputerNameIndex(seat);
        state.PlayerNames[i] = StoredName(seat).toStdString();
    }
}

void PlayersDialog::SetFrom(const GameState& state) {
    PlayerCountGroup()->SetItemIndex(state.PlayerCount - 2);
    for (int seat = 1; seat <= kSeats; ++seat) {
        const int index = state.ComputerNameIndex[static_cast<size_t>(seat)];
        // An index outside the list clears the selection, and ComputerNameIndex then answers -1.
        ComputerNameBox(seat)->setCurrentIndex(
            index >= 0 && index < ComputerNameBox(seat)->count() ? index : -1);
    }
    for (int seat = 1; seat <= kSeats; ++seat)
        NameEdit(seat)->setText(
            QString::fromStdString(Cp1251ToUtf8(state.PlayerNames[static_cast<size_t>(seat)])));
    for (int seat = 1; seat <= kSeats; ++seat) {
        // Kind goes before cards: when this turns a seat human, KindChosen opens its hand, and a
        // stored 1 survives only because the next line sets it afterwards.
        KindGroup(seat)->SetItemIndex(state.PlayerKind[static_cast<size_t>(seat)]);
        CardsGroup(seat)->SetItemIndex(state.CardsClosed[static_cast<size_t>(seat)]);
    }
}

}  // namespace lumo
