#include "ui/table_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "model/names.h"
#include "model/timings.h"
#include "ui/card_motion.h"
#include "ui/card_picture.h"
#include "ui/dialogs/parameters_dialog.h"
#include "ui/dialogs/players_dialog.h"
#include "ui/help_window.h"
#include "ui/score_grid.h"

namespace lumo {

namespace {

// The table keeps the positions of its design size; the window only grows around it.
constexpr int kFeltWidth = 597;
constexpr QSize kDesignClient{792, 531};
constexpr QSize kCardSize{71, 96};
const QColor kTableGreen{0, 128, 0};
const QColor kSilver{192, 192, 192};

QFont TableFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QPoint HandPicturePosition(int seat, int slot) {
    const int column = (slot - 1) % 4;
    const int row = (slot - 1) / 4;
    const int left = (seat <= 2 ? 3 : 303) + 74 * column;
    const int top = (seat == 1 || seat == 4) ? 433 - 37 * row : 4 + 37 * row;
    return {left, top};
}

bool IsBottomSeat(int seat) {
    return seat == 1 || seat == 4;
}

// A rectangle shape of the table: a fill and a silver border.
class Shape : public QWidget {
  public:
    Shape(QRect geometry, int border, QColor fill, QWidget* parent)
        : QWidget(parent), border_(border), fill_(fill) {
        setGeometry(geometry);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), kSilver);
        if (width() > 2 * border_ && height() > 2 * border_)
            painter.fillRect(rect().adjusted(border_, border_, -border_, -border_), fill_);
    }

  private:
    int border_;
    QColor fill_;
};

}  // namespace

class TableWindow::Chain {
  public:
    explicit Chain(TableWindow& form) : form_(form) {
        if (++form_.chainDepth_ == 1) form_.ChainStarts();
    }
    ~Chain() {
        if (form_.chainDepth_ == 1) form_.ChainEnds();
        if (--form_.chainDepth_ > 0 || !form_.stopRequested_) return;
        TableWindow* form = &form_;
        if (form_.closeRequested_)
            QMetaObject::invokeMethod(form, "close", Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(
                form, [form] { form->EndGameAfterStop(); }, Qt::QueuedConnection);
    }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

  private:
    TableWindow& form_;
};

TableWindow::TableWindow(std::unique_ptr<RandomSource> random, QWidget* parent)
    : QMainWindow(parent),
      random_(random ? std::move(random) : std::make_unique<GeneratorSource>()),
      engine_(state_, *this, *random_) {
    setObjectName(QStringLiteral("TableWindow"));
    setWindowTitle(QStringLiteral("ЛУМО"));
    setWindowIcon(ProgramIcon());
    setFont(TableFont(11));
    MarkHelpContext(this, kHelpTable);
    state_.PeekMode = false;
    BuildTable();
    BuildMenu();
    CreateDialogs();
    SetUpComforts();
    resize(kDesignClient.width(), kDesignClient.height() + menuBar()->sizeHint().height());
    qApp->installEventFilter(this);
}

TableWindow::~TableWindow() {
    qApp->removeEventFilter(this);
}

void TableWindow::ShowAtStart() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    showMaximized();
    activateWindow();
}

void TableWindow::BuildTable() {
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    felt_ = new QWidget(central);
    felt_->setObjectName(QStringLiteral("Felt"));
    felt_->setFixedWidth(kFeltWidth);
    felt_->setAutoFillBackground(true);
    QPalette green = felt_->palette();
    green.setColor(QPalette::Window, kTableGreen);
    felt_->setPalette(green);
    felt_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(felt_);

    auto* scorePanel = new QWidget(central);
    scorePanel->setObjectName(QStringLiteral("ScorePanel"));
    auto* panel3Layout = new QHBoxLayout(scorePanel);
    panel3Layout->setContentsMargins(1, 1, 1, 1);
    scoreTable_ = new ScoreGrid(scorePanel);
    panel3Layout->addWidget(scoreTable_);
    layout->addWidget(scorePanel, 1);
    setCentralWidget(central);

    scoreTable_->SetSources({
        [this](int column) {
            return QString::fromStdString(SeatName(SeatInPlay(state_.PlayerCount, column)));
        },
        [this](int column, int row) {
            return row < static_cast<int>(state_.ScoreHistory.size())
                       ? state_.ScoreHistory[row][column]
                       : 0;
        },
        [this](const QString& name) { return PictureOf(name); },
    });

    // Back to front: the frame and the dividers, the labels, the centre pictures, the hands.
    new Shape({149, 213, 300, 106}, 2, kTableGreen, felt_);
    new Shape({298, 2, 2, 211}, 1, kSilver, felt_);
    new Shape({298, 319, 2, 214}, 1, kSilver, felt_);
    new Shape({1, 264, 150, 2}, 1, kSilver, felt_);
    new Shape({448, 264, 149, 2}, 1, kSilver, felt_);

    const QPoint labelAt[] = {{}, {6, 269}, {6, 245}, {518, 245}, {518, 269}};
    const QPoint pointAt[] = {{}, {33, 289}, {33, 218}, {541, 218}, {541, 289}};
    const QPoint moveAt[] = {{}, {95, 269}, {95, 213}, {454, 213}, {454, 269}};
    for (int seat = 1; seat <= kSeats; ++seat) {
        auto* label = new QLabel(felt_);
        label->setObjectName(QStringLiteral("NameLabel%1").arg(seat));
        label->setFont(TableFont(13));
        label->setStyleSheet(QStringLiteral("color: rgb(0, 255, 255);"));
        label->move(labelAt[seat]);
        labels_[seat] = label;
        auto* point = new QLabel(felt_);
        point->setObjectName(QStringLiteral("PointsLabel%1").arg(seat));
        point->setFont(TableFont(19));
        point->setStyleSheet(QStringLiteral("color: yellow;"));
        point->setAlignment(Qt::AlignCenter);
        point->move(pointAt[seat]);
        points_[seat] = point;
        auto* marker = new CardPicture(MoveImage(seat), {49, 49}, felt_);
        marker->setObjectName(QStringLiteral("TurnMarker%1").arg(seat));
        marker->move(moveAt[seat]);
        images_[MoveImage(seat)] = marker;
    }

    images_[kStockImage] = new CardPicture(kStockImage, kCardSize, felt_);
    images_[kStockImage]->move(225, 218);
    images_[kPileImage] = new CardPicture(kPileImage, kCardSize, felt_);
    images_[kPileImage]->move(303, 218);
    images_[kSuitImage] = new CardPicture(kSuitImage, {33, 33}, felt_);
    images_[kSuitImage]->move(381, 251);
    connect(images_[kStockImage], &CardPicture::Clicked, this, [this] { StockClicked(); });
    connect(images_[kStockImage], &CardPicture::MouseDown, this, &TableWindow::PictureMouseDown);

    // Created fourth row first, so that in every column the first row lies in front.
    for (int row = 3; row >= 0; --row) {
        for (int seat = 1; seat <= kSeats; ++seat) {
            for (int column = 0; column < 4; ++column) {
                const int slot = 4 * row + column + 1;
                const int number = HandImage(seat, slot);
                auto* picture = new CardPicture(number, kCardSize, felt_);
                picture->move(HandPicturePosition(seat, slot));
                picture->setCursor(Qt::PointingHandCursor);
                connect(picture, &CardPicture::Clicked, this, &TableWindow::HandCardClicked);
                connect(picture, &CardPicture::MouseDown, this, &TableWindow::PictureMouseDown);
                images_[number] = picture;
            }
        }
    }

    passButton_ = new QPushButton(QStringLiteral("Пас"), felt_);
    passButton_->setObjectName(QStringLiteral("PassButton"));
    passButton_->setGeometry(162, 227, 55, 80);
    connect(passButton_, &QPushButton::clicked, this, &TableWindow::PassClicked);
    dealButton_ = new QPushButton(QStringLiteral("Раздать"), felt_);
    dealButton_->setObjectName(QStringLiteral("OkButton"));
    dealButton_->setGeometry(383, 227, 55, 80);
    connect(dealButton_, &QPushButton::clicked, this, &TableWindow::DealClicked);
    for (QPushButton* button : {passButton_, dealButton_}) {
        button->setAutoDefault(true);  // Return and Enter press it when it has the focus
        button->setCursor(Qt::ArrowCursor);
        button->setStyleSheet(QStringLiteral("padding: 0px;"));
    }
}

void TableWindow::BuildMenu() {
    struct Item {
        const char* name;
        const char* text;
        QKeySequence key;
        std::function<void()> run;
    };
    auto addMenu = [this](const QString& title, std::initializer_list<Item> items) {
        QMenu* menu = menuBar()->addMenu(title);
        for (const Item& item : items) {
            if (item.name == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QString::fromLatin1(item.name));
            action->setShortcut(item.key);
            action->setShortcutContext(Qt::WindowShortcut);
            if (item.run) connect(action, &QAction::triggered, this, item.run);
        }
    };
    addMenu(QStringLiteral("Игра"),
            {{"NewGame", "Начать новую игру", Qt::Key_F2, [this] { NewGame(); }},
             {"EndGame", "Закончить игру", Qt::Key_F3, [this] { EndGame(); }},
             {nullptr, nullptr, {}, {}},
             {"SaveGame", "Сохранить игру", {}, [this] { SaveGame(); }},
             {"LoadGame", "Загрузить игру", {}, [this] { LoadGame(); }},
             {nullptr, nullptr, {}, {}},
             {"Quit", "Выход", Qt::Key_F10, [this] { Quit(); }}});
    addMenu(QStringLiteral("Настройки"),
            {{"ChoosePlayers", "Игроки", Qt::Key_F6, [this] { ChoosePlayers(); }},
             {"ChooseParameters", "Параметры", Qt::Key_F7, [this] { ChooseParameters(); }},
             {nullptr, nullptr, {}, {}},
             {"SaveSettings", "Сохранить", Qt::Key_F9, [this] { SaveSettings(); }}});
    addMenu(QStringLiteral("Помощь"), {{"ShowRules", "Правила игры", {}, [this] { ShowRules(); }},
                                       {"ShowAbout", "Информация", {}, [this] { ShowAbout(); }}});
}

QAction* TableWindow::Command(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TableWindow::SetCommandEnabled(const char* name, bool enabled) {
    QAction* action = Command(name);
    if (action == nullptr) return;
    action->setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

bool TableWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !activated_) {
        // Let the window take its maximised size first: the score table is sized from it.
        QTimer::singleShot(0, this, &TableWindow::PrepareFirstGame);
    }
    return QMainWindow::event(e);
}

void TableWindow::PrepareFirstGame() {
    if (activated_) return;
    activated_ = true;
    state_.GameOver = true;
    ApplyMenuSet(MenuSet::NoGame);
    SetPassButton(false, false);
    ScoreTableSetColour(ScoreColour::Menu);
    state_.BackDesign = 1;
    state_.AnimDelay = parametersBox_->Delay();
    playersBox_->CopyInto(state_);
    ReadSettings();
    engine_.ResetTable();
}

void TableWindow::closeEvent(QCloseEvent* e) {
    if (chainDepth_ > 0) {
        // Half a move is never left behind: the chain stops at the next move boundary and the
        // window closes then.
        RequestStop(Request::Close);
        e->ignore();
        return;
    }
    // Closing is never held up by the automatic save, nor told about its failure.
    if (!state_.GameOver && CurrentOptions().autoSave) WriteGame(true);
    if (help_) help_->close();
    stopRequested_ = closeRequested_ = false;
    e->accept();
}

void TableWindow::RequestStop(Request request) {
    stopRequested_ = true;
    if (request == Request::Close) closeRequested_ = true;
    if (pauseLoop_ != nullptr) pauseLoop_->quit();
}

void TableWindow::EndGameAfterStop() {
    if (!stopRequested_ || closeRequested_ || chainDepth_ > 0) return;
    stopRequested_ = false;
    EndGame();
    if (state_.GameOver) return;
    // Not ended: the computers go on where the stop left them, a queued deal included.
    Chain chain(*this);
    engine_.RunComputerSeats();
}

// ---------------------------------------------------------------------------------------------
// Input

// A game saved while the computer seats were moving (the window was closed in the middle of
// their moves) goes on with them at once: a click would otherwise act for a computer seat.
void TableWindow::RestoreAndGoOn() {
    engine_.RestoreTable();
    Chain chain(*this);
    engine_.RunComputerSeats();
}

void TableWindow::HandCardClicked(int image) {
    Chain chain(*this);
    engine_.HandCardClicked(image);
}

void TableWindow::PictureMouseDown(int image, Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    Chain chain(*this);
    engine_.Peek(image);
}

void TableWindow::StockClicked() {
    Chain chain(*this);
    engine_.StockClicked();
}

void TableWindow::PassClicked() {
    Chain chain(*this);
    engine_.PassClicked();
}

void TableWindow::DealClicked() {
    Chain chain(*this);
    engine_.DealRound();
}

void TableWindow::NewGame() {
    Chain chain(*this);
    engine_.DealRound();
}

void TableWindow::EndGame() {
    if (chainDepth_ > 0) {
        // Asked between two moves, once the computers' moves stopped.
        RequestStop(Request::EndGame);
        return;
    }
    bool yes = false;
    if (confirmAbandon) {
        yes = confirmAbandon();
    } else {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"),
                        QStringLiteral("Закончить игру?"), QMessageBox::Yes | QMessageBox::No,
                        this);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        yes = box.exec() == QMessageBox::Yes;
    }
    if (yes) engine_.AbandonGame();
    RefreshHints();
    RepaintTable();
}

void TableWindow::Quit() {
    close();
}

void TableWindow::ShowRules() {
    OpenHelp(0);
}

void TableWindow::OpenHelp(int context) {
    const QString page = context == 0 ? HelpContentsPage() : HelpPageOf(context);
    if (page.isEmpty()) return;
    // A modal dialog blocks every other window; the help must stay usable beside it.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) owner = this;
    if (!help_) {
        help_ = new HelpWindow(owner);
    } else if (help_->parentWidget() != owner) {
        help_->setParent(owner, Qt::Window);
    }
    help_->Open(page);
}

bool TableWindow::HandleTableKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::ControlModifier &&
        QGuiApplication::mouseButtons() == Qt::NoButton) {
        engine_.TogglePeek();
        return true;
    }
    return false;
}

void TableWindow::keyPressEvent(QKeyEvent* e) {
    if (HandleTableKey(e)) return;
    QMainWindow::keyPressEvent(e);
}

namespace {

// What the user does with the mouse, the keys, a pen or a finger.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool TableWindow::eventFilter(QObject* watched, QEvent* e) {
    if (pauseDepth_ > 0 && IsUserInput(e->type())) {
        // During a pause only a close ("Выход" here, the close button through closeEvent) and
        // "Закончить игру" act, and they only stop the chain at the next move boundary.
        // Anything else is dropped, not kept for later: it was aimed at a table that has
        // changed since.
        const bool stops = e->type() == QEvent::Shortcut &&
                           (watched == Command("Quit") || watched == Command("EndGame"));
        return !stops;
    }
    if (e->type() == QEvent::MouseButtonPress && PlaysByKeyboard(watched)) {
        focusShown_ = false;  // the mouse took over; the focus shows again at the next key
        ShowFocus();
    }
    if (e->type() == QEvent::KeyPress && PlaysByKeyboard(watched) &&
        HandlePlayKey(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        // Keys go to the focused control, so the receiver is where the help is asked for.
        const auto* from = static_cast<QWidget*>(watched);
        if (from->window() == help_) return false;
        if (const int context = HelpContextFor(from); context > 0) OpenHelp(context);
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// What the engine shows

QPixmap TableWindow::PictureOf(const QString& name) {
    return pictures_.Get(name, devicePixelRatioF());
}

void TableWindow::ShowPicture(int image, const std::string& resourceName) {
    const QString name = QString::fromStdString(resourceName);
    CardPicture* picture = images_.at(image);
    const bool wasEmpty = picture->Empty();
    const QPixmap before = picture->Pixmap();
    picture->Show(name, PictureOf(name));
    NoteArrival(image, wasEmpty, before);
}

void TableWindow::ClearPicture(int image) {
    NoteLeaving(image);
    images_.at(image)->Clear();
}

void TableWindow::ClearAllPictures() {
    NoteLeaving(0);
    for (int image = 1; image <= kLastImage; ++image)
        images_[image]->Clear();
}

bool TableWindow::ShowsCard(int image) const {
    const int seat = SeatOfImage(image);
    const int slot = state_.SlotTag[image];
    return slot != 0 && state_.Hands[seat][slot] != 0;
}

// In a column the card lower on the screen lies in front: for the bottom seats that is the
// lower slot, for the top seats the higher one.
void TableWindow::BringFront(int image, int seat) {
    CardPicture* picture = images_.at(image);
    picture->raise();
    const int step = IsBottomSeat(seat) ? -4 : 4;
    const int first = HandImage(seat, 1);
    for (int below = image + step; below >= first && below < first + kHandSlots; below += step) {
        if (!ShowsCard(below)) continue;
        images_[below]->raise();
        images_[below]->repaint();
    }
    picture->repaint();
}

void TableWindow::SendBack(int image, int seat) {
    const int step = IsBottomSeat(seat) ? -4 : 4;
    const int first = HandImage(seat, 1);
    const int above = image - step;
    if (above < first || above >= first + kHandSlots) return;
    if (ShowsCard(above)) images_[above]->raise();
    for (int below = image + step; below >= first && below < first + kHandSlots; below += step)
        if (ShowsCard(below)) images_[below]->raise();
}

void TableWindow::StackColumn(int seat, int column) {
    for (int i = 0; i < 4; ++i) {
        // From the highest on the screen to the lowest.
        const int row = IsBottomSeat(seat) ? 3 - i : i;
        const int image = HandImage(seat, 4 * row + column + 1);
        if (ShowsCard(image)) images_[image]->raise();
    }
}

void TableWindow::StackHand(int seat) {
    for (int column = 0; column < 4; ++column)
        StackColumn(seat, column);
    felt_->repaint();
}

// A name stays whole: beside seats 3 and 4 it grows leftwards from its place up to the turn
// marker; what is still too wide for its felt takes a smaller face. A name too long even for
// the smallest face reaches over the marker's row towards the middle of the table.
void TableWindow::SetNameLabel(int seat, const std::string& text) {
    constexpr int kNormalSize = 13;
    constexpr int kSmallestSize = 7;
    const bool right = seat == 3 || seat == 4;
    const int place = right ? 518 : 6;
    const int leftmost = right ? 505 : 6;
    const int rightmost = right ? kFeltWidth - 2 : 94;
    QLabel* label = labels_.at(seat);
    label->setText(QString::fromStdString(text));
    for (int size = kNormalSize; size >= kSmallestSize; --size) {
        label->setFont(TableFont(size));
        label->adjustSize();
        if (label->width() <= rightmost - leftmost + 1) break;
    }
    const int left = right ? std::min(place, rightmost + 1 - label->width()) : place;
    label->move(std::max(left, 1), label->y());
    if (label->width() > rightmost - leftmost + 1) label->raise();
    label->repaint();
}

void TableWindow::SetPointsLabel(int seat, const std::string& text) {
    QLabel* point = points_.at(seat);
    point->setText(QString::fromStdString(text));
    point->adjustSize();
    point->repaint();
}

void TableWindow::SetPassButton(bool visible, bool enabled) {
    passButton_->setEnabled(enabled);
    passButton_->setVisible(visible);
    if (visible) passButton_->repaint();
}

void TableWindow::SetDealButton(bool visible) {
    dealButton_->setVisible(visible);
    if (visible) dealButton_->repaint();
}

void TableWindow::FocusDealButton() {
    dealButton_->setFocus();
}

void TableWindow::ApplyMenuSet(MenuSet set) {
    const bool noGame = set != MenuSet::InGame;
    SetCommandEnabled("ChoosePlayers", noGame);
    SetCommandEnabled("EndGame", !noGame);
    SetCommandEnabled("SaveGame", !noGame);
    if (set == MenuSet::FourthLetter) return;
    SetCommandEnabled("NewGame", noGame);
    SetCommandEnabled("LoadGame", noGame);
}

void TableWindow::ScoreTableReset(int columns) {
    scoreTable_->Reset(columns);
}
void TableWindow::ScoreTableFillFirstRow() {
    scoreTable_->FillFirstRow();
}
void TableWindow::ScoreTableAddRow() {
    scoreTable_->AddRow();
}
void TableWindow::ScoreTableNarrow() {
    scoreTable_->Narrow();
}
void TableWindow::ScoreTableRestore(int columns, int historyRows) {
    scoreTable_->Restore(columns, historyRows);
}
void TableWindow::ScoreTableSetColour(ScoreColour colour) {
    const QPalette& palette = QApplication::palette();
    scoreTable_->SetBodyColour(colour == ScoreColour::Menu ? palette.color(QPalette::Window)
                                                           : palette.color(QPalette::Base));
}
void TableWindow::ScoreTableRepaint() {
    scoreTable_->viewport()->repaint();
}

void TableWindow::Pause(int milliseconds) {
    PauseGliding(milliseconds, GlideMs(milliseconds));
}

void TableWindow::PauseGliding(int milliseconds, int glideMs) {
    GlideDuringPause glide(*motion_);
    // A stop was asked for: the rest of this move runs without waiting.
    if (stopRequested_) return;
    // The window system's events are taken in, a close request among them; the event filter
    // drops the user's input meanwhile.
    struct Pausing {
        TableWindow& form;
        QEventLoop* outer;
        explicit Pausing(TableWindow& f) : form(f), outer(f.pauseLoop_) { ++form.pauseDepth_; }
        ~Pausing() {
            --form.pauseDepth_;
            form.pauseLoop_ = outer;
        }
    } pausing(*this);
    QCoreApplication::processEvents();
    if (milliseconds <= 0 || stopRequested_) return;
    QEventLoop loop;
    pauseLoop_ = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(milliseconds);
    glide.Start(glideMs);
    loop.exec();
}

void TableWindow::RepaintTable() {
    felt_->repaint();
}

}  // namespace lumo
