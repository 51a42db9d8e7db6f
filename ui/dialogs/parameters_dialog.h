// The parameters dialog: the pause between animated steps, the three options and the card back.
// Its check boxes are the only store of the options; the engine asks them through the window.
#pragma once

#include <QDialog>

#include "model/game_state.h"
#include "model/options.h"
#include "model/timings.h"
#include "ui/dialogs/picture_source.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace lumo {

class ParametersDialog : public QDialog {
    Q_OBJECT

  public:
    // The back buttons change the state's BackDesign at once, before the dialog closes.
    ParametersDialog(GameState& state, PictureSource pictures, QWidget* parent = nullptr);

    bool AutoMove() const;
    bool AutoDeal() const;
    bool AutoSave() const;
    void SetAutoMove(bool on);
    void SetAutoDeal(bool on);
    void SetAutoSave(bool on);
    // "Сильная игра компьютера", off by default; kept in "lumo-extra.ini", not in "lumo.ini".
    bool StrongComputer() const;
    void SetStrongComputer(bool on);
    Options CheckedOptions() const { return {AutoMove(), AutoDeal(), AutoSave()}; }
    void SetOptions(const Options& options);

    // "Подсказывать ходы": the table marks the cards a person may lay. On until changed.
    bool HintMoves() const;
    void SetHintMoves(bool on);
    QCheckBox* HintCheckBox;
    // "Продолжать игру при запуске": the game left open at closing comes back at the next start.
    bool ResumeGame() const;
    void SetResumeGame(bool on);
    QCheckBox* ResumeCheckBox;

    // «Колода»: the decks the faces may be drawn from, each with a preview of an ace and a king;
    // the first is the embedded «Атласные». The list is filled while the dialog is open, as the
    // installed decks are found.
    void SetDecks(const QStringList& names, int chosen);
    void SetDeckPreview(int row, const QPixmap& preview);
    int ChosenDeck() const;  // a row of the list, 0 when nothing is chosen
    QListWidget* DeckList;

    int SliderPosition() const;            // 0..10, tenths of a second
    void SetSliderPosition(int position);  // kept within 0..10
    int Delay() const { return MovePauseMs(SliderPosition()); }

    void ShowPreviousBack();
    void ShowNextBack();

    QCheckBox* AutoMoveCheckBox;
    QCheckBox* AutoDealCheckBox;
    QCheckBox* AutoSaveCheckBox;
    QCheckBox* StrongComputerCheckBox;
    QSlider* SpeedSlider;
    QLabel* BackImage;
    QPushButton* PreviousBackButton;
    QPushButton* NextBackButton;
    QPushButton* OkButton;

  protected:
    void showEvent(QShowEvent* event) override;
    // Taller, the dialog gives the room to the deck list.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowBack();
    void AddOwnOptions();
    void AddDeckList();

    GameState& state_;
    PictureSource pictures_;
    QWidget* deckStrip_ = nullptr;
};

}  // namespace lumo
