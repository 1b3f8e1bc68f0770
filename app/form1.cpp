// The main window: its controls, start-up, the handlers of the toolbar and the settings
// panel, Convert, and the title and status messages every command uses.
#include "app/form1.h"

#include "dragdrop/bkdrag.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "app/edgeanchors.h"
#include "platform/guard.h"
#include "files/result.h"
#include "pane/pane.h"
#include "platform/paths.h"
#include "resources/pictures.h"
#include "resources/version.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The window as designed: a 744 x 332 client area whose frame makes it 365 pixels high.
constexpr int kClientWidth = 744;
constexpr int kClientHeight = 332;
constexpr int kDesignedFrameHeight = 365 - kClientHeight;
constexpr int kMinOuterHeight = 365;

constexpr int kToolbarHeight = 41;
constexpr int kSettingsHeight = 144;
constexpr int kSourceWidth = 401;
constexpr int kSplitterWidth = 2;
constexpr int kStatusHeight = 19;
// A source pane dragged to this width or less collapses; the result pane keeps at least this.
constexpr int kCollapseWidth = 30;

// The file menu opens this far from the window's outer top-left corner, above the height of
// the search button.
constexpr int kMenuLeft = 8;
constexpr int kMenuTop = 36;

const QString kCautionText = QStringLiteral("자동 삭제 기능은 편리한 기능이지만 사용에 주의를 필요로 합니다.");

QFont windowFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        int picture, int left, int width)
{
    auto* button = named(new QPushButton(resources::toolPicture(picture), caption, parent), name);
    button->setGeometry(left, 8, width, 25);
    button->setIconSize(QSize(16, 16));
    return button;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint, bool checked, QPoint at, int width)
{
    auto* box = named(new QCheckBox(caption, parent), name);
    box->setToolTip(hint);
    box->setChecked(checked);
    box->setGeometry(at.x(), at.y(), width, 17);
    return box;
}

void setBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setFont(windowFont());
    setWindowIcon(resources::programIcon());

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(client);

    createToolbar();
    createSettingsPanel();
    createPanes();
    column->addWidget(Panel1);
    column->addWidget(Panel2);
    column->addWidget(Splitter, 1);

    StatusBar2 = named(new QStatusBar(this), "StatusBar2");
    StatusBar2->setFixedHeight(kStatusHeight);
    statusLabel_ = named(new QLabel(StatusBar2), "StatusText");
    statusLabel_->setTextFormat(Qt::PlainText);
    StatusBar2->addWidget(statusLabel_, 1);
    setStatusBar(StatusBar2);

    createFileMenu();
    hold_ = new app::InputHold(this);
    wireHandlers();

    BK_Drag1 = new TBK_Drag(this);
    BK_Drag1->setObjectName(QStringLiteral("BK_Drag1"));
    BK_Drag1->AllExt = true;
    BK_Drag1->SourceDragTypes = {dtCopy};
    BK_Drag1->OnDragDropFile = [this](QObject* Sender, const QStringList& Files) {
        BK_Drag1DragDropFile(Sender, Files);
    };

    resize(kClientWidth, kClientHeight);
    move(0, 0);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::createToolbar()
{
    Panel1 = named(new QWidget(this), "Panel1");
    Panel1->setFixedHeight(kToolbarHeight);
    Panel1->resize(kClientWidth, kToolbarHeight);

    ALButton1 = toolButton(Panel1, "ALButton1", QStringLiteral("파일"), 2, 8, 57);
    ALButton2 = toolButton(Panel1, "ALButton2", QStringLiteral("변환"), 3, 71, 58);
    ALButton5 = toolButton(Panel1, "ALButton5", QStringLiteral("설정창▼"), 7, 135, 80);
    setBold(ALButton5);
    ALButton3 = toolButton(Panel1, "ALButton3", QStringLiteral("대하여"), 4, 609, 63);
    ALButton4 = toolButton(Panel1, "ALButton4", QStringLiteral("종료"), 5, 678, 57);

    auto* anchors = new app::EdgeAnchors(Panel1, kClientWidth);
    anchors->add(ALButton3, app::EdgeAnchors::Kind::FollowRight);
    anchors->add(ALButton4, app::EdgeAnchors::Kind::FollowRight);
}

void TForm1::createSettingsPanel()
{
    Panel2 = named(new QWidget(this), "Panel2");
    Panel2->setFixedHeight(kSettingsHeight);
    Panel2->resize(kClientWidth, kSettingsHeight);
    // The frame line runs through the middle of the caption, so the designed child positions
    // (first row at top 14) sit inside the frame as on Windows.
    Panel2->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));

    GroupBox1 = named(new QGroupBox(QStringLiteral("변환 설정"), Panel2), "GroupBox1");
    GroupBox1->setGeometry(8, 6, 441, 83);
    CheckBox1 = checkBox(GroupBox1, "CheckBox1", QStringLiteral("2중엔터 병합"),
                         QStringLiteral("2연속 엔터를 병합합니다."), true, {8, 14}, 145);
    CheckBox2 = checkBox(GroupBox1, "CheckBox2", QStringLiteral("탭과 2연속 빈칸 병합"),
                         QStringLiteral("탭 문자와 2연속 빈칸을 병합합니다."), true, {159, 14}, 140);
    CheckBox6 = checkBox(GroupBox1, "CheckBox6", QStringLiteral("들여쓰기 삭제 시도"),
                         QStringLiteral("줄 앞의 빈칸을 지웁니다."), true, {303, 14}, 134);
    CheckBox3 = checkBox(GroupBox1, "CheckBox3", QStringLiteral("결과물 2배 개행(권장)"),
                         QStringLiteral("문단 사이에 빈 줄을 넣습니다."), true, {8, 37}, 145);
    CheckBox4 = checkBox(GroupBox1, "CheckBox4", QStringLiteral("숫자 행말문자 처리"),
                         QStringLiteral("[0-9]의 숫자를 행말문자에 포함시킵니다."), true, {159, 37}, 140);
    CheckBox9 = checkBox(GroupBox1, "CheckBox9", QStringLiteral("줄 끝 빈칸 삭제 시도"),
                         QStringLiteral("줄 끝에 남은 찌꺼기 빈칸을 지웁니다."), true, {303, 37}, 134);
    CheckBox5 = checkBox(GroupBox1, "CheckBox5", QStringLiteral("엔터 병합시 · 로 표시 (테스트시 사용)"),
                         QStringLiteral("엔터가 합쳐진 부분에 작은 점을 찍어 분석하기 편하게 만듭니다. "
                                        "체크 해제시 빈칸으로 표시됩니다. 눈에 거슬리지 않는다면 사용을 권장합니다."),
                         false, {8, 60}, 425);
    // Made in tab order: each opt-in box follows the last control of its group.
    CheckBox12 = checkBox(GroupBox1, "CheckBox12", QStringLiteral("잘린 줄 판별 병합"),
                          QStringLiteral("줄 길이와 들여쓰기, 한국어 단어를 보고 문단과 잘린 단어를 판별합니다."),
                          false, {303, 60}, 134);

    GroupBox4 = named(new QGroupBox(QStringLiteral("프로그램 설정"), Panel2), "GroupBox4");
    GroupBox4->setGeometry(455, 6, 281, 83);
    CheckBox7 = checkBox(GroupBox4, "CheckBox7", QStringLiteral("자동 변환"),
                         QStringLiteral("파일을 열자마자 자동으로 변환합니다."), false, {11, 14}, 110);
    setBold(CheckBox7);
    CheckBox10 = checkBox(GroupBox4, "CheckBox10", QStringLiteral("자동 저장"),
                          QStringLiteral("변환이 끝나면 자동으로 간단저장합니다."), true, {11, 37}, 110);
    setBold(CheckBox10);
    CheckBox8 = checkBox(GroupBox4, "CheckBox8", QStringLiteral("워드랩 미리보기"),
                         QStringLiteral("오른쪽 미리보기 창 크기에 맞게 줄바꿈하여 미리봅니다. "
                                        "실제 파일과는 아무 상관 없습니다."),
                         false, {11, 60}, 140);
    CheckBox11 = checkBox(GroupBox4, "CheckBox11", QStringLiteral("저장 후 원본 삭제"),
                          QStringLiteral("저장 성공시 원본을 삭제시킵니다."), false, {127, 14}, 145);
    setBold(CheckBox11);
    // Bold as the other boxes that change what is read and saved.
    CheckBox13 = checkBox(GroupBox4, "CheckBox13", QStringLiteral("UTF-8 읽기"),
                          QStringLiteral("UTF-8 파일을 알아보고 UTF-8로 읽고 저장합니다."), false, {127, 37}, 145);
    setBold(CheckBox13);

    GroupBox2 = named(new QGroupBox(QStringLiteral("간단 검색"), Panel2), "GroupBox2");
    GroupBox2->setGeometry(8, 95, 321, 43);
    RadioButton1 = named(new QRadioButton(QStringLiteral("원본에서"), GroupBox2), "RadioButton1");
    RadioButton1->setGeometry(3, 17, 70, 17);
    RadioButton1->setChecked(true);
    RadioButton2 = named(new QRadioButton(QStringLiteral("결과에서"), GroupBox2), "RadioButton2");
    RadioButton2->setGeometry(79, 17, 73, 17);
    Edit1 = named(new QLineEdit(GroupBox2), "Edit1");
    Edit1->setGeometry(158, 15, 94, 21);
    Button1 = named(new QPushButton(QStringLiteral("검색(&S)"), GroupBox2), "Button1");
    Button1->setGeometry(258, 13, 47, 25);
    Button1->setToolTip(QStringLiteral("원하는 부분을 쉽게 원본/결과에서 찾을 수 있습니다."));

    GroupBox3 = named(new QGroupBox(QStringLiteral("행두·행말문자"), Panel2), "GroupBox3");
    GroupBox3->setGeometry(335, 95, 400, 43);
    auto* startLabel = named(new QLabel(QStringLiteral("행두문자"), GroupBox3), "Label1");
    startLabel->setGeometry(7, 19, 52, 13);
    Edit3 = named(new QLineEdit(platform::textOfCharSet(quill::defaultLineStart()), GroupBox3), "Edit3");
    Edit3->setGeometry(61, 15, 121, 21);
    Edit3->setToolTip(QStringLiteral("이 문자로 시작되는 행을 새 문단의 시작으로 간주합니다."));
    startLabel->setBuddy(Edit3);
    auto* endLabel = named(new QLabel(QStringLiteral("행말문자"), GroupBox3), "Label2");
    endLabel->setGeometry(188, 19, 52, 13);
    Edit2 = named(new QLineEdit(platform::textOfCharSet(quill::defaultLineEnd()), GroupBox3), "Edit2");
    Edit2->setGeometry(242, 15, 121, 21);
    Edit2->setToolTip(QStringLiteral("이 문자로 종결되는 행을 문단의 종료로 간주합니다."));
    endLabel->setBuddy(Edit2);
    for (QLineEdit* edit : {Edit3, Edit2})
        edit->setCursorPosition(0);

    auto* anchors = new app::EdgeAnchors(Panel2, kClientWidth);
    anchors->add(GroupBox4, app::EdgeAnchors::Kind::Stretch);
    anchors->add(GroupBox3, app::EdgeAnchors::Kind::Stretch);

    Panel2->hide();
}

void TForm1::createPanes()
{
    Splitter = named(new QSplitter(Qt::Horizontal, this), "Splitter");
    Splitter->setHandleWidth(kSplitterWidth);
    // The new position shows as a line while dragging and applies on release.
    Splitter->setOpaqueResize(false);

    Panel3 = named(new QWidget(Splitter), "Panel3");
    Panel4 = named(new QWidget(Splitter), "Panel4");
    Memo1 = named(new pane::TextPane(Panel3), "Memo1");
    Memo2 = named(new pane::TextPane(Panel4), "Memo2");

    // The panes bring their own look: white on black in a Korean font.
    for (auto [panel, pane] : {std::pair{Panel3, Memo1}, std::pair{Panel4, Memo2}}) {
        auto* fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(pane);
        pane->setMinimumSize(0, 0);
    }

    Splitter->addWidget(Panel3);
    Splitter->addWidget(Panel4);
    Panel3->setMinimumWidth(1);
    Panel4->setMinimumWidth(kCollapseWidth);
    Splitter->setCollapsible(0, true);
    Splitter->setCollapsible(1, false);
    // The source pane keeps its width when the window is resized.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({kSourceWidth, kClientWidth - kSourceWidth - kSplitterWidth});
    Splitter->handle(1)->setCursor(Qt::SplitHCursor);
}

void TForm1::createFileMenu()
{
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    PopupMenu1->setFont(windowFont());
    N1 = PopupMenu1->addAction(resources::toolPicture(0), QStringLiteral("열기..."));
    N1->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N5"));
    N3 = PopupMenu1->addAction(resources::toolPicture(1), QStringLiteral("간단히 저장"));
    N3->setObjectName(QStringLiteral("N3"));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N6"));
    N4 = PopupMenu1->addAction(resources::toolPicture(6), QStringLiteral("다른 파일로 저장..."));
    N4->setObjectName(QStringLiteral("N4"));
}

void TForm1::wireHandlers()
{
    // Every command runs through the guard: an error shows in the error box, the program goes on.
    // None starts while a conversion or a save holds input: a screen reader's press of a
    // button is no input event, so the hold alone would not stop it.
    auto command = [this](void (TForm1::*handler)()) {
        return [this, handler] {
            if (!hold_->held())
                platform::guarded(this, [this, handler] { (this->*handler)(); });
        };
    };
    connect(ALButton1, &QPushButton::clicked, this, command(&TForm1::Button1Click));
    connect(ALButton2, &QPushButton::clicked, this, command(&TForm1::Button2Click));
    connect(ALButton5, &QPushButton::clicked, this, command(&TForm1::ALButton5Click));
    connect(ALButton3, &QPushButton::clicked, this, command(&TForm1::Button3Click));
    connect(ALButton4, &QPushButton::clicked, this, command(&TForm1::Button4Click));
    connect(CheckBox11, &QCheckBox::clicked, this, command(&TForm1::CheckBox11Click));
    connect(CheckBox8, &QCheckBox::clicked, this, command(&TForm1::CheckBox8Click));
    connect(Button1, &QPushButton::clicked, this, command(&TForm1::ALEdit1ButtonClick));
    connect(N1, &QAction::triggered, this, command(&TForm1::N1Click));
    connect(N3, &QAction::triggered, this, command(&TForm1::N3Click));
    connect(N4, &QAction::triggered, this, command(&TForm1::N4Click));
    Edit1->installEventFilter(this);

    connect(Splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = Splitter->sizes();
        if (sizes.size() == 2 && sizes[0] > 0 && sizes[0] <= kCollapseWidth)
            Splitter->setSizes({0, sizes[0] + sizes[1]});
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        int key = press->key();
        bool consumed = false;
        platform::guarded(this, [&] {
            Edit1KeyDown(key, press->modifiers());
            consumed = key == 0;
        });
        if (consumed)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormCreate()
{
    BK_Drag1->RegisterWindow(this);
    state.currentFilePath.clear();
    state.titlePrefix = QStringLiteral("Quillmend ") + GetFileVersion() + QLatin1Char(' ');
    setWindowTitle(state.titlePrefix);

    // Qt sizes the client area; the designed frame turns the outer minimum into a client one.
    setMinimumSize(width(), kMinOuterHeight - kDesignedFrameHeight);

    const QCursor hand(Qt::PointingHandCursor);
    for (QWidget* w : std::initializer_list<QWidget*>{
             ALButton1, ALButton2, ALButton5, ALButton3, ALButton4, Button1, CheckBox1,
             CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
             CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13, RadioButton1, RadioButton2})
        w->setCursor(hand);
}

QString TForm1::GetFileVersion() const
{
    return QString::fromStdString(quill::fileVersion(quill::embeddedVersionRecord()));
}

void TForm1::Button1Click()
{
    const QPoint corner = frameGeometry().topLeft();
    PopupMenu1->popup(corner + QPoint(kMenuLeft, kMenuTop + Button1->height()));
}

void TForm1::Button2Click()
{
    Convert();
}

void TForm1::ALButton5Click()
{
    const bool shown = !Panel2->isHidden();
    ALButton5->setText(shown ? QStringLiteral("설정창▼") : QStringLiteral("설정창▲"));
    Panel2->setVisible(!shown);
}

void TForm1::CheckBox11Click()
{
    if (CheckBox11->isChecked())
        platform::dialogs().information(this, QGuiApplication::applicationDisplayName(), kCautionText);
}

void TForm1::Button4Click()
{
    close();
}

bool TForm1::Convert()
{
    // The dictionary may be read meanwhile, with the window's events going on.
    const app::InputHold::Scope busy(*hold_);
    Memo2->clear();
    const auto sourceView = [this] {
        return std::string_view(Memo1->text().constData(), std::size_t(Memo1->text().size()));
    };
    if (const quill::Refusal refusal = quill::check(sourceView()); refusal != quill::Refusal::None) {
        setStatus(QString::fromUtf8(quill::refusalText(refusal)));
        return false;
    }

    const QString name = fileName();
    const std::string nameUtf8 = name.toStdString();
    quill::TextOptions text = readTextOptions();
    // Read before the dictionary wait, so that nothing done in it reaches this conversion.
    const quill::Options options = readOptions();
    // Without the cut-aware mode the dictionary is never touched.
    if (text.smart)
        text.dictionary = smartWords(name);
    const std::string_view source = sourceView();
    showWorking(name, QStringLiteral("변환시작"));
    const auto progress = [this, &nameUtf8](int counter, int total) {
        const int percent = quill::progressPercent(counter, total);
        setTitleSuffix(QString::fromStdString(quill::progressTitleSuffix(nameUtf8, percent)));
    };
    // Code page 949 under the rules takes the same path as ever inside.
    files::Result result = files::convertTextResult(source, options, text, progress);

    showWorking(name, QStringLiteral("변환완료, 화면 출력중"));
    Memo2->setText(std::move(result.text), text.encoding);
    Memo2->scrollToTop();
    showIdle();
    state.converted = true;
    setStatus(QString::fromStdString(quill::sizeReport(
        nameUtf8, std::size_t(Memo1->text().size()), std::size_t(Memo2->text().size()))));

    if (CheckBox10->isChecked())
        N3Click();
    return true;
}

const quill::Dictionary* TForm1::smartWords(const QString& name)
{
    const app::WordSource source = wordSource();
    if (source.words && !source.ready()) {
        showWorking(name, QStringLiteral("사전 읽는중"));
        app::runOffThread(source.load);
    }
    warnDictionary(source);
    return source.words;
}

QString TForm1::fileName() const
{
    return platform::fileNameOf(state.currentFilePath);
}

void TForm1::setTitleSuffix(const QString& suffix)
{
    setWindowTitle(state.titlePrefix + suffix);
}

void TForm1::showWorking(const QString& name, const QString& activity)
{
    setTitleSuffix(QStringLiteral(": [") + name + QStringLiteral("] ") + activity);
}

void TForm1::showIdle()
{
    setTitleSuffix(QStringLiteral("- [") + fileName() + QLatin1Char(']'));
}

void TForm1::setStatus(const QString& text)
{
    statusLabel_->setText(text);
}

QString TForm1::statusText() const
{
    return statusLabel_->text();
}

quill::Options TForm1::readOptions() const
{
    quill::Options o;
    o.mergeDoubleBreaks = CheckBox1->isChecked();
    o.mergeBlanks = CheckBox2->isChecked();
    o.doubleBreaks = CheckBox3->isChecked();
    o.digitLineEnds = CheckBox4->isChecked();
    o.markJoins = CheckBox5->isChecked();
    o.removeIndent = CheckBox6->isChecked();
    o.removeTrailingBlanks = CheckBox9->isChecked();
    o.lineEnd = platform::charSetFromText(Edit2->text());
    o.lineStart = platform::charSetFromText(Edit3->text());
    return o;
}

quill::TextOptions TForm1::readTextOptions() const
{
    quill::TextOptions t;
    t.encoding = Memo1->encoding();
    t.smart = CheckBox12->isChecked();
    t.lineEndUtf8 = quill::charSetFromUtf8(Edit2->text().toStdString());
    t.lineStartUtf8 = quill::charSetFromUtf8(Edit3->text().toStdString());
    return t;
}
