#include "form_builder.h"
#include "label_control.h"
#include "love_action.h"
#include "love_measure.h"
#include "window_description.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// The window as the user gets it: built from the description, with the action attached.
class TestForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startState();
    void workingControls_data();
    void workingControls();
    void tabOrder();
    void enterRunsNothing_data();
    void enterRunsNothing();
    void click_data();
    void click();
    void spacePressesFocusedButton();
    void swappedNamesInvert();
    void emptySecondNameKeepsLabel();
    void resizeMovesNothing();
    void millionCharacterName();
    void wideResultIsCutOff();

private:
    QLineEdit *text(const char *name) const
    {
        return m_form->control<QLineEdit>(QLatin1String(name));
    }
    QPushButton *button() const { return m_form->control<QPushButton>(QStringLiteral("Command1")); }
    QLabel *result() const { return m_form->control<QLabel>(QStringLiteral("Label1")); }
    QString calculate(const QString &first, const QString &second);
    QString expectedMeasure(const QString &first, const QString &second) const;
    QMessageBox *openMessage() const { return m_form->findChild<QMessageBox *>(); }

    std::unique_ptr<Form> m_form;
};

void TestForm::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_form = buildForm(windowDescription());
    attachLoveAction(*m_form);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestForm::cleanup()
{
    m_form.reset();
}

QString TestForm::calculate(const QString &first, const QString &second)
{
    text("Text1")->setText(first);
    text("Text2")->setText(second);
    QTest::mouseClick(button(), Qt::LeftButton);
    return result()->text();
}

// The measure worked out independently of the action, from Qt's own metrics.
QString TestForm::expectedMeasure(const QString &first, const QString &second) const
{
    const QFontMetricsF metrics(m_form->font());
    const float w1 = float(metrics.horizontalAdvance(first) * 15);
    const float w2 = float(metrics.horizontalAdvance(second) * 15);
    return QLocale().toString(double(float(w1 * 100.0 / w2)), 'g', 7).remove(QLatin1Char(','));
}

void TestForm::startState()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Love calculator"));
    QCOMPARE(m_form->size(), QSize(565, 633));
    QVERIFY(text("Text1")->text().isEmpty());
    QVERIFY(text("Text2")->text().isEmpty());
    QVERIFY(result()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), text("Text1"));
    QCOMPARE(m_form->font(), QApplication::font());
}

void TestForm::workingControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<bool>("bold");

    // Twips at 15 to the pixel; a point size of 0 is the default user-interface font.
    QTest::newRow("Text1") << "Text1" << QRect(72, 136, 401, 33) << "" << 0.0 << false;
    QTest::newRow("Text2") << "Text2" << QRect(72, 200, 401, 33) << "" << 0.0 << false;
    QTest::newRow("Command1") << "Command1" << QRect(152, 256, 201, 49) << "Calculate" << 14.25
                              << true;
    QTest::newRow("Label1") << "Label1" << QRect(248, 352, 105, 33) << "" << 14.25 << true;
}

void TestForm::workingControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);
    QFETCH(qreal, pointSize);
    QFETCH(bool, bold);

    QWidget *control = m_form->control(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), pixels);
    const QFont font = control->font();
    if (pointSize == 0) {
        QCOMPARE(font, QApplication::font());
    } else {
        QCOMPARE(font.pointSizeF(), pointSize);
        QCOMPARE(font.bold(), bold);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    }
    const QString shown = control->property("text").toString();
    QCOMPARE(shown, caption);
}

void TestForm::tabOrder()
{
    const QList<QWidget *> order{text("Text1"), text("Text2"), button(), text("Text1")};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    QCOMPARE(m_form->findChildren<QLabel *>().constFirst()->focusPolicy(), Qt::NoFocus);
}

void TestForm::enterRunsNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("Text1") << "Text1";
    QTest::newRow("Text2") << "Text2";
}

void TestForm::enterRunsNothing()
{
    QFETCH(QString, box);
    QVERIFY(!button()->isDefault() && !button()->autoDefault());
    text("Text1")->setText(QStringLiteral("Romeo"));
    QLineEdit *focused = m_form->control<QLineEdit>(box);
    focused->setFocus();
    QSignalSpy clicks(button(), &QPushButton::clicked);
    QTest::keyClick(focused, Qt::Key_Return);
    QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(focused, Qt::Key_Escape); // no cancel button either
    QCOMPARE(clicks.count(), 0);
    QVERIFY(m_form->isVisible());
    QVERIFY(result()->text().isEmpty());
    QVERIFY(!openMessage());
}

void TestForm::click_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("two names") << "Romeo"
                               << "Juliet";
    QTest::newRow("letter case") << "romeo"
                                 << "ROMEO";
    QTest::newRow("leading space") << " Romeo"
                                   << "Romeo";
    QTest::newRow("narrow and wide letters") << "iiiii"
                                             << "WWWWW";
}

void TestForm::click()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    const QString shown = calculate(first, second);
    QCOMPARE(shown, expectedMeasure(first, second));
    QVERIFY(shown != QStringLiteral("100"));
    QCOMPARE(calculate(first, second), shown); // same names, same text
    QCOMPARE(calculate(first, first), QStringLiteral("100"));
    QCOMPARE(calculate(QString(), second), QStringLiteral("0"));
    QCOMPARE(text("Text1")->text(), QString()); // names left as they are
    QCOMPARE(text("Text2")->text(), second);
}

void TestForm::spacePressesFocusedButton()
{
    text("Text1")->setText(QStringLiteral("Tristan"));
    text("Text2")->setText(QStringLiteral("Isolde"));
    button()->setFocus();
    QTest::keyClick(button(), Qt::Key_Space);
    QCOMPARE(result()->text(),
             expectedMeasure(QStringLiteral("Tristan"), QStringLiteral("Isolde")));
    QCOMPARE(QApplication::focusWidget(), button());
}

void TestForm::swappedNamesInvert()
{
    const double forward =
        QLocale().toDouble(calculate(QStringLiteral("Ann"), QStringLiteral("Maximilian")));
    const double backward =
        QLocale().toDouble(calculate(QStringLiteral("Maximilian"), QStringLiteral("Ann")));
    QVERIFY(forward < 100 && backward > 100); // nothing caps a measure above 100
    QVERIFY(qAbs(forward * backward - 10000) < 10000 * 1e-6);
}

void TestForm::emptySecondNameKeepsLabel()
{
    calculate(QStringLiteral("Romeo"), QStringLiteral("Juliet"));
    const QString before = result()->text();
    QVERIFY(!before.isEmpty());

    for (const QString &first : {QStringLiteral("Romeo"), QString()}) {
        text("Text1")->setText(first);
        text("Text2")->clear();
        button()->setFocus();
        QTest::keyClick(button(), Qt::Key_Space);
        QCOMPARE(result()->text(), before);
        QMessageBox *message = openMessage();
        QVERIFY(message);
        QCOMPARE(message->windowTitle(), QStringLiteral("Love calculator"));
        QVERIFY(message->text().endsWith(QLatin1Char('.')));
        QTest::keyClick(message, first.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        QTRY_VERIFY(!openMessage());
        QCOMPARE(m_form->focusWidget(), button());
    }
}

void TestForm::resizeMovesNothing()
{
    QHash<QString, QRect> before;
    for (QWidget *control : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        before.insert(control->objectName(), control->geometry());
    m_form->resize(900, 800);
    QTRY_COMPARE(m_form->size(), QSize(900, 800));
    for (QWidget *control : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QCOMPARE(control->geometry(), before.value(control->objectName()));
    const QImage shot = m_form->grab().toImage();
    for (const QPoint point : {QPoint(880, 780), QPoint(600, 50), QPoint(50, 700)})
        QCOMPARE(shot.pixelColor(point), desktopColour(SystemColour::menuText));
}

void TestForm::millionCharacterName()
{
    const QString longName(1'000'000, QLatin1Char('m'));
    text("Text1")->setText(longName);
    QCOMPARE(text("Text1")->text().size(), longName.size());
    text("Text2")->setText(QStringLiteral("m"));
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(result()->text(), QStringLiteral("1E+08"));
}

void TestForm::wideResultIsCutOff()
{
    auto *label = static_cast<LabelControl *>(result());
    const QRect geometry = label->geometry();
    label->setText(QStringLiteral("1.234568e+07888888"));
    QCOMPARE(label->geometry(), geometry);
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) > geometry.width());
    const QImage shot = m_form->grab().toImage();
    // Inside, the text is drawn; past the right edge only the window's colour shows.
    bool textInside = false;
    for (int y = geometry.top(); y <= geometry.bottom(); ++y) {
        for (int x = geometry.left(); x <= geometry.right(); ++x)
            textInside |= shot.pixelColor(x, y) != label->colours().background;
        for (int x = geometry.right() + 1; x < shot.width(); ++x)
            QCOMPARE(shot.pixelColor(x, y), desktopColour(SystemColour::menuText));
    }
    QVERIFY(textInside);
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
