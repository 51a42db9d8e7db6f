/*
 * Exercises the about box through its widgets: pictures, cursors, closing keys, version and
 * credits text, the scrolling credits panel and the two links. Tests that need a box make their
 * own picture source first and the box second, so the box is destroyed before what it was given.
 * The box also takes a help callback and a pair of web and mail addresses, left null and empty
 * where the links are not clicked. Simulated clicks arrive at once, so results are checked on the
 * next line; only the scrolling has to wait for the event loop.
 */
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "dialog_test_support.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/credits_panel.h"
#include "ui/dialogs/help_context.h"

using namespace lumo;
using lumo::testing::StandInPictures;
using lumo::testing::WhenModal;

// Catches the links the box opens instead of starting a browser or a mail program.
class UrlCatcher : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;
    UrlCatcher() {
        // Qt finds the handler by its name at run time, so Open must stay a slot with this
        // spelling; a rename would still compile but catch nothing.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    // URL handlers are global to the process. Without this, a link opened by a later test would be
    // sent to a destroyed object.
    ~UrlCatcher() override {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

  public slots:
    void Open(const QUrl& url) { opened << url; }
};

class AboutBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void ShowsItsPicturesAndClickablePlaces() {
        StandInPictures pictures;
        AboutBox box(pictures.Source(), nullptr, {});
        // The box is not shown here, so its constructor alone must have asked for both pictures.
        QVERIFY(pictures.asked.contains("ICON") && pictures.asked.contains("ABOUT"));
        QCOMPARE(box.WebLink->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(box.AppIcon->cursor().shape(), Qt::PointingHandCursor);
    }

    // Qt Test pairs this with EnterAndEscapeClose by the _data suffix and runs that test once per
    // row.
    void EnterAndEscapeClose_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
    }
    void EnterAndEscapeClose() {
        QFETCH(int, key);
        StandInPictures pictures;
        AboutBox box(pictures.Source(), nullptr, {});
        // Arranged before exec(), which does not return until the dialog is closed.
        WhenModal([key](QDialog* d) { QTest::keyClick(d, Qt::Key(key)); });
        box.exec();
        QVERIFY(box.isHidden());
    }

    // One spelling of the version, the one "lumo --version" prints: the label and the credits.
    void VersionReadsAsTheProgramTellsIt() {
        StandInPictures pictures;
        AboutBox box(pictures.Source(), nullptr, {});
        const QString version = QStringLiteral("Версия " LUMO_VERSION_TEXT);
        QCOMPARE(box.VersionLabel->text(), version);
        // This matches a whole line of the credits, not a part of one.
        QVERIFY(box.Credits->Lines().contains(version));
    }

    // The credits name the card deck's author and licences as the package's copyright does.
    void CreditsNameTheDeckAndItsLicences() {
        StandInPictures pictures;
        AboutBox box(pictures.Source(), nullptr, {});
        // Joined with spaces so that a name broken over two lines is still found.
        const QString credits = box.Credits->Lines().join(' ');
        for (const char* credit : {"Атласные", "Vincent Bermel", "LGPL 3", "Фомина", "CC0 1.0",
                                   "Шарлеманя", "gnome-cards-data", "GPL 3"})
            QVERIFY2(credits.contains(QString::fromUtf8(credit)), credit);
    }

    void IconDoubleClickRunsTheCreditsPanelDoubleClickStopsIt() {
        StandInPictures pictures;
        AboutBox box(pictures.Source(), nullptr, {});
        box.show();
        QVERIFY(!box.OkBtn->isHidden());
        QTest::mouseDClick(box.AppIcon, Qt::LeftButton);
        QVERIFY(box.Credits->Active());
        for (QWidget* w : std::initializer_list<QWidget*>{box.OkBtn, box.AppIcon, box.TitleLabel,
                                                          box.WebLink, box.TopRule})
            QVERIFY(w->isHidden());
        // QTRY_VERIFY keeps the event loop running while it polls; under a plain QVERIFY the timer
        // could not fire.
        QTRY_VERIFY(box.Credits->ScrollOffset() > 2);  // it moves on its timer
        const QImage shot = box.Credits->grab().toImage();
        QCOMPARE(QColor(shot.pixel(1, shot.height() - 1)), CreditsPanel::kBottomColour);
        QCOMPARE(QColor(shot.pixel(1, 0)), CreditsPanel::kTopColour);

        QTest::mouseDClick(box.Credits, Qt::LeftButton, {}, QPoint(5, 150));
        QVERIFY(!box.Credits->Active());
        QVERIFY(!box.OkBtn->isHidden() && !box.AppIcon->isHidden() && !box.MailLink->isHidden());
    }

    void GradientRunsInSixtyFourSteps() {
        QCOMPARE(CreditsPanel::GradientColour(0), QColor(47, 106, 117));
        QCOMPARE(CreditsPanel::GradientColour(63), QColor(103, 180, 180));
        // Green climbs from 106 to 180 over 63 steps. Neighbouring bands may share a value, but
        // none may drop below the one before.
        for (int band = 1; band < 64; ++band)
            QVERIFY(CreditsPanel::GradientColour(band).green() >=
                    CreditsPanel::GradientColour(band - 1).green());
    }

    void UnconfiguredLinksOpenTheHelpAndABlankLetter() {
        UrlCatcher catcher;
        int helps = 0;
        StandInPictures pictures;
        AboutBox box(pictures.Source(), [&] { ++helps; }, {});
        box.show();
        QTest::mouseClick(box.WebLink, Qt::LeftButton);
        QCOMPARE(helps, 1);
        QTest::mouseClick(box.MailLink, Qt::LeftButton);
        // With no address the letter has no recipient. The single entry also shows that the web
        // link ran the callback and opened no URL.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("mailto:")});
    }

    void ConfiguredLinksOpenTheirAddresses() {
        UrlCatcher catcher;
        int helps = 0;
        StandInPictures pictures;
        AboutBox box(pictures.Source(), [&] { ++helps; },
                     {"https://example.org/lumo", "lumo@example.org"});
        box.show();
        QCOMPARE(box.WebLink->text(), QString("https://example.org/lumo"));
        QCOMPARE(box.WebLink->toolTip(), QString("Подключиться к Web-сайту"));
        QCOMPARE(box.MailLink->text(), QString("E-Mail: lumo@example.org"));
        QCOMPARE(box.MailLink->toolTip(), QString("Написать письмо"));
        QTest::mouseClick(box.WebLink, Qt::LeftButton);
        QTest::mouseClick(box.MailLink, Qt::LeftButton);
        QCOMPARE(helps, 0);
        // Addresses are compared in click order, the mail one with its scheme added. The outer
        // parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(catcher.opened,
                 (QList<QUrl>{QUrl("https://example.org/lumo"), QUrl("mailto:lumo@example.org")}));
    }

    void LinksTakeTheHighlightColourWhileTheMouseIsOverThem() {
        StandInPictures pictures;
        AboutBox box(pictures.Source(), nullptr, {});
        box.show();
        // Both colours come from the application's palette, so the test holds under any theme.
        const QColor normal = QPalette().color(QPalette::WindowText);
        const QColor over = QPalette().color(QPalette::Highlight);
        for (LinkLabel* link : {box.WebLink, box.MailLink}) {
            QCOMPARE(link->palette().color(QPalette::WindowText), normal);
            // The events are sent straight to the label, so the result does not depend on where
            // the real pointer is.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QApplication::sendEvent(link, &enter);
            QCOMPARE(link->palette().color(QPalette::WindowText), over);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(link, &leave);
            QCOMPARE(link->palette().color(QPalette::WindowText), normal);
            QVERIFY(link->font().underline());
        }
    }
};

// Creates the QApplication that widgets need and runs the private slots; the moc file is included
// because the Q_OBJECT classes are defined in this source.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
