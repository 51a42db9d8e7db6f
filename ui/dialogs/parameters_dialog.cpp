/*
 * Builds the options window in code, for a caller that fills the controls through the setters and
 * reads them back through the getters. The check boxes, the slider and the deck list keep their
 * values in the widgets alone, while the card back buttons write straight into the GameState the
 * dialog refers to, which must therefore outlive it. The constructor lays out the panels and the
 * OK button, then AddOwnOptions and AddDeckList each put a strip above that button and move it
 * down. From then on resizeEvent gives any extra height to the deck list.
 */
#include "ui/dialogs/parameters_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <algorithm>

#include "resources/picture_names.h"
#include "ui/dialogs/dialog_font.h"
#include "ui/dialogs/help_context.h"

namespace lumo {

namespace {
// A slider position, not a time: by the captions under the slider, 3 of 10 is 0.3 seconds.
constexpr int kDefaultPosition = 3;
// Designs count from 1, so the number of the last one equals their count.
constexpr int kFirstDesign = 1;
constexpr int kLastDesign = kBackDesignCount;

// Adds the vertical centring itself, so callers pass only the horizontal alignment.
QLabel* Caption(const QString& text, QWidget* parent, QRect place,
                Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}
}  // namespace

ParametersDialog::ParametersDialog(GameState& state, PictureSource pictures, QWidget* parent)
    : QDialog(parent), state_(state), pictures_(std::move(pictures)) {
    setObjectName("ParametersDialog");
    setWindowTitle("Параметры");
    // CustomizeWindowHint turns off the default title-bar set, which leaves just the parts named
    // here: the title and the close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(413, 273);
    // The controls built here set no topic of their own, so HelpContextOf climbs from any of them
    // to this one.
    SetHelpContext(this, 50);
    UseDialogFont(this);

    auto* left = new QFrame(this);
    left->setFrameShape(QFrame::StyledPanel);
    left->setGeometry(0, 0, 268, 226);
    auto* right = new QFrame(this);
    right->setFrameShape(QFrame::StyledPanel);
    right->setGeometry(268, 0, 145, 226);

    auto box = [left](const char* name, const QString& text, int top) {
        auto* check = new QCheckBox(text, left);
        check->setObjectName(name);
        check->setGeometry(12, top, 250, 22);
        // Boxes start ticked until a setter says otherwise; StrongComputerCheckBox is cleared
        // again right after it is made.
        check->setChecked(true);
        return check;
    };
    AutoMoveCheckBox = box("AutoMoveCheckBox", "Автоматический переход хода", 12);
    AutoDealCheckBox = box("AutoDealCheckBox", "Автоматическая раздача карт", 38);
    AutoSaveCheckBox = box("AutoSaveCheckBox", "Автоматическое сохранение", 64);
    StrongComputerCheckBox = box("StrongComputerCheckBox", "Сильная игра компьютера", 90);
    StrongComputerCheckBox->setChecked(false);

    Caption("Задержка анимации", left, {12, 126, 200, 18});
    SpeedSlider = new QSlider(Qt::Horizontal, left);
    SpeedSlider->setObjectName("SpeedSlider");
    SpeedSlider->setGeometry(12, 148, 150, 29);
    SpeedSlider->setRange(0, 10);
    SpeedSlider->setSingleStep(1);
    SpeedSlider->setPageStep(1);
    SpeedSlider->setTickInterval(1);
    SpeedSlider->setTickPosition(QSlider::TicksBelow);
    SpeedSlider->setValue(kDefaultPosition);
    Caption("0", left, {12, 178, 20, 16});
    Caption("(секунды)", left, {37, 178, 100, 16}, Qt::AlignHCenter);
    Caption("1", left, {142, 178, 20, 16}, Qt::AlignRight);

    BackImage = new QLabel(right);
    BackImage->setObjectName("BackImage");
    BackImage->setGeometry(37, 41, 71, 96);
    BackImage->setScaledContents(true);
    PreviousBackButton = new QPushButton("<<", right);
    PreviousBackButton->setObjectName("PreviousBackButton");
    PreviousBackButton->setGeometry(45, 153, 25, 25);
    NextBackButton = new QPushButton(">>", right);
    NextBackButton->setObjectName("NextBackButton");
    NextBackButton->setGeometry(75, 153, 25, 25);
    connect(PreviousBackButton, &QPushButton::clicked, this, &ParametersDialog::ShowPreviousBack);
    connect(NextBackButton, &QPushButton::clicked, this, &ParametersDialog::ShowNextBack);

    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(169, 238, 75, 25);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    // The order matters. Each call places its strip by where the OK button stands, and
    // AddOwnOptions fixes the dialog's size, which AddDeckList then loosens; the other way round
    // the height would be locked again.
    AddOwnOptions();
    AddDeckList();
}

// Under the options, across the dialog; the dialog grows by its height. It shows four decks at
// once, the dialog still fitting a screen of 600 pixels, and more when the player makes it taller:
// dozens may be installed.
void ParametersDialog::AddDeckList() {
    constexpr int kStrip = 236;
    // The options strip has already moved the button from 238 to 292, so this strip starts at 280
    // and ends at 516. The button then goes to 528, again 12 pixels below, and the dialog grows
    // from 327 to 563.
    const int top = OkButton->y() - 12;
    auto* strip = new QFrame(this);
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setGeometry(0, top, width(), kStrip);
    Caption("Колода", strip, {12, 4, 200, 18});
    DeckList = new QListWidget(strip);
    DeckList->setObjectName("DeckList");
    DeckList->setGeometry(12, 24, width() - 24, kStrip - 32);
    DeckList->setIconSize(QSize(64, 44));
    DeckList->setUniformItemSizes(true);
    // Puts in the first, fixed entry, so the list has a row to choose even if the caller never
    // supplies decks.
    SetDecks({}, 0);
    deckStrip_ = strip;
    OkButton->move(OkButton->x(), OkButton->y() + kStrip);
    const QSize size(width(), height() + kStrip);
    // These two calls replace the fixed size set by AddOwnOptions. Equal least and greatest widths
    // keep the width fixed, while the height may only grow.
    setMinimumSize(size);
    setMaximumSize(size.width(), QWIDGETSIZE_MAX);
    resize(size);
    setSizeGripEnabled(true);
}

void ParametersDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A resize that comes before AddDeckList has set the strip has nothing to share out yet.
    if (deckStrip_ == nullptr) return;
    // The OK button keeps its distance from the bottom edge, the strip fills what is above it.
    const int okTop = height() - 35;
    OkButton->move(OkButton->x(), okTop);
    // At the least height of 563 this gives 528 - 12 - 280 = 236, the height AddDeckList chose.
    // The 35, 12 and 32 here must stay in step with the layout made there.
    deckStrip_->resize(deckStrip_->width(), okTop - 12 - deckStrip_->y());
    DeckList->resize(DeckList->width(), deckStrip_->height() - 32);
}

void ParametersDialog::SetDecks(const QStringList& names, int chosen) {
    // Clearing deletes the items along with their icons, so previews have to be set again after
    // each call.
    DeckList->clear();
    DeckList->addItem(QStringLiteral("Атласные"));
    DeckList->addItems(names);
    // The fixed entry is row 0 and names[i] is row i + 1. With two names the rows are 0 to 2, so a
    // choice of 5 falls back to 2; the upper bound is never below 0 because the fixed entry is
    // always there.
    DeckList->setCurrentRow(std::clamp(chosen, 0, DeckList->count() - 1));
    DeckList->scrollToItem(DeckList->currentItem());
}

void ParametersDialog::SetDeckPreview(int row, const QPixmap& preview) {
    // item() gives null for a row that is not in the list, so a preview for such a row is ignored.
    if (QListWidgetItem* item = DeckList->item(row)) item->setIcon(QIcon(preview));
}

int ParametersDialog::ChosenDeck() const {
    // With no current row Qt reports -1, which is read here as the fixed first entry.
    return std::max(0, DeckList->currentRow());
}

// A strip of their own under the panels; the dialog grows by its height.
void ParametersDialog::AddOwnOptions() {
    constexpr int kStrip = 54;
    const int top = OkButton->y() - 12;  // where the panels end
    auto* strip = new QFrame(this);
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setGeometry(0, top, width(), kStrip);
    HintCheckBox = new QCheckBox("Подсказывать ходы", strip);
    HintCheckBox->setObjectName("HintCheckBox");
    HintCheckBox->setGeometry(12, 3, 250, 22);
    HintCheckBox->setChecked(true);
    ResumeCheckBox = new QCheckBox("Продолжать игру при запуске", strip);
    ResumeCheckBox->setObjectName("ResumeCheckBox");
    ResumeCheckBox->setGeometry(12, 28, 250, 22);
    ResumeCheckBox->setChecked(true);
    OkButton->move(OkButton->x(), OkButton->y() + kStrip);
    // The height goes from 273 to 327, the same 54 pixels the button moved, which keeps its
    // distance from the bottom edge at the 35 that resizeEvent counts on.
    setFixedSize(width(), height() + kStrip);
}

bool ParametersDialog::HintMoves() const {
    return HintCheckBox->isChecked();
}
void ParametersDialog::SetHintMoves(bool on) {
    HintCheckBox->setChecked(on);
}

bool ParametersDialog::ResumeGame() const {
    return ResumeCheckBox->isChecked();
}
void ParametersDialog::SetResumeGame(bool on) {
    ResumeCheckBox->setChecked(on);
}

bool ParametersDialog::AutoMove() const {
    return AutoMoveCheckBox->isChecked();
}
bool ParametersDialog::AutoDeal() const {
    return AutoDealCheckBox->isChecked();
}
bool ParametersDialog::AutoSave() const {
    return AutoSaveCheckBox->isChecked();
}
bool ParametersDialog::StrongComputer() const {
    return StrongComputerCheckBox->isChecked();
}
void ParametersDialog::SetStrongComputer(bool on) {
    StrongComputerCheckBox->setChecked(on);
}
void ParametersDialog::SetAutoMove(bool on) {
    AutoMoveCheckBox->setChecked(on);
}
void ParametersDialog::SetAutoDeal(bool on) {
    AutoDealCheckBox->setChecked(on);
}
void ParametersDialog::SetAutoSave(bool on) {
    AutoSaveCheckBox->setChecked(on);
}

int ParametersDialog::SliderPosition() const {
    return SpeedSlider->value();
}
void ParametersDialog::SetSliderPosition(int position) {
    // Positions outside the slider's range go to the nearer end: 15 becomes 10 and -2 becomes 0.
    SpeedSlider->setValue(std::clamp(position, 0, 10));
}

// Reads the design from the game state each time, so it must run after every change to BackDesign
// for the picture to follow.
void ParametersDialog::ShowBack() {
    BackImage->setPixmap(
        pictures_(QString::fromStdString(PictureResourceName(kPictureBack, state_.BackDesign))));
}

// The buttons are left as they are when the dialog opens; each one gives up only when a click
// finds nothing further in its direction.
void ParametersDialog::ShowPreviousBack() {
    if (state_.BackDesign > kFirstDesign) --state_.BackDesign;
    // Tested after the step, so going from 2 to 1 greys the button at once. If the dialog opens on
    // 1, the first click changes nothing but greys it.
    PreviousBackButton->setEnabled(state_.BackDesign != kFirstDesign);
    NextBackButton->setEnabled(true);
    ShowBack();
}

void ParametersDialog::ShowNextBack() {
    if (state_.BackDesign < kLastDesign) ++state_.BackDesign;
    // The same test at the other end: the click that reaches the last design also turns this
    // button off.
    NextBackButton->setEnabled(state_.BackDesign != kLastDesign);
    PreviousBackButton->setEnabled(true);
    ShowBack();
}

void ParametersDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The constructor leaves the picture empty; loading it here also picks up a design changed in
    // the state since the dialog was last shown.
    ShowBack();
    OkButton->setFocus();
}

// Covers these three switches only. The strong computer, hint, resume, slider and deck settings
// each have a setter of their own to call.
void ParametersDialog::SetOptions(const Options& options) {
    SetAutoMove(options.autoMove);
    SetAutoDeal(options.autoDeal);
    SetAutoSave(options.autoSave);
}

}  // namespace lumo
