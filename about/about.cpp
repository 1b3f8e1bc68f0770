#include "about/about.h"

#include "platform/dialogs.h"
#include "resources/pictures.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace about {
namespace {

QString& link()
{
    static QString text;
    return text;
}

// The caption labels share one right edge, 4 pixels before the values at x = 72.
constexpr int kCaptionRight = 68;

const char* const kLicence =
    "이 프로그램은 MIT 라이선스로 배포되는 자유 소프트웨어입니다.\n"
    "누구나 무료로 사용, 복사, 수정, 병합, 출판, 배포, 재라이선스, 판매할 수 있습니다. "
    "단, 모든 복사본이나 중요한 부분에 저작권 표시와 이 허가 문구를 함께 넣어야 합니다.\n"
    "이 프로그램은 어떠한 보증도 없이 \"있는 그대로\" 제공됩니다. 저작자와 저작권자는 "
    "프로그램의 사용이나 그 밖의 거래로 생기는 어떠한 손해나 책임도 지지 않습니다.\n"
    "Copyright (c) 2026 The Quillmend developers";

QLabel* valueLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);  // the caller's texts show as written, never as markup
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Right-aligned: the text ends at kCaptionRight whatever font stands in for Tahoma.
void captionLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->adjustSize();
    const int x = std::min(left, kCaptionRight - label->width());
    label->setGeometry(x, top, kCaptionRight - x, label->height());
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(left, top, width, height);
    edit->setReadOnly(true);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setFocusPolicy(Qt::StrongFocus);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
    edit->setPalette(palette);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, top, 105, 25);
    return b;
}

}  // namespace

ClickImage::ClickImage(QWidget* parent) : QWidget(parent) {}

void ClickImage::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void ClickImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void ClickImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

QString aboutLink()
{
    return link();
}

}  // namespace about

TTheAbout::TTheAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TheAbout"));
    setWindowTitle(QStringLiteral("About"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(kClientWidth, kClientHeight);

    LblTitle = about::valueLabel(this, "LblTitle", QStringLiteral("The Sample Program"), 72, 16);
    QFont titleFont;
    titleFont.setFamilies({QStringLiteral("돋움"), QStringLiteral("Dotum"), QStringLiteral("NanumGothic")});
    titleFont.setPixelSize(29);
    LblTitle->setFont(titleFont);
    LblTitle->adjustSize();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 48, 48);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(resources::programIcon().pixmap(48, 48));

    about::captionLabel(this, QStringLiteral("Version :"), 24, 62);
    LblVersion = about::valueLabel(this, "LblVersion", QStringLiteral("버죵 며치게?"), 72, 62);
    about::captionLabel(this, QStringLiteral("Date :"), 36, 81);
    LblDate = about::valueLabel(this, "LblDate", QStringLiteral("언제만들엇게?"), 72, 81);
    about::captionLabel(this, QStringLiteral("By :"), 47, 100);
    LblAuthor = about::valueLabel(this, "LblAuthor", QStringLiteral("누가만들엇게?"), 72, 100);

    // Lies over the value labels from x = 96 on; they show through until it is clicked.
    Image2 = new about::ClickImage(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(96, 62, 182, 51);
    Image2->raise();
    connect(Image2, &about::ClickImage::clicked, this, &TTheAbout::Image2Click);

    MemoDescription = about::memo(this, "MemoDescription", 8, 119, 273, 45);
    MemoDescription->setPlainText(QStringLiteral("MemoDescription"));
    MemoCopyright = about::memo(this, "MemoCopyright", 8, 166, 273, 81);
    MemoCopyright->setPlainText(QString::fromUtf8(about::kLicence));

    BtnOk = about::button(this, "BtnOk", QStringLiteral("OK"), 176, 253);
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &TTheAbout::BtnOkClick);

    BtnLink = about::button(this, "BtnLink", QStringLiteral("Visit WebSite..."), 8, 253);
    QFont underlined = tahoma;
    underlined.setUnderline(true);
    BtnLink->setFont(underlined);
    connect(BtnLink, &QPushButton::clicked, this, &TTheAbout::BtnLinkClick);

    setTabOrder(MemoDescription, MemoCopyright);
    setTabOrder(MemoCopyright, BtnOk);
    setTabOrder(BtnOk, BtnLink);

    for (QWidget* control : {static_cast<QWidget*>(MemoCopyright), static_cast<QWidget*>(BtnOk),
                             static_cast<QWidget*>(BtnLink)})
        bottomAnchored_.push_back({control, kClientHeight - control->y()});
}

int TTheAbout::ShowAbout(const QString& title, const QString& version, const QString& author,
                         const QString& date, const QString& link, const QString& description,
                         const QPixmap& picture)
{
    LblTitle->setText(title);
    LblDate->setText(date);
    LblAuthor->setText(author);
    LblVersion->setText(version);
    for (QLabel* label : {LblTitle, LblDate, LblAuthor, LblVersion})
        label->adjustSize();

    if (description.isEmpty()) {
        setClientHeight(height() - MemoDescription->height());
        MemoDescription->hide();
    } else {
        // CR LF is one line break; Qt would make two of it.
        MemoDescription->setPlainText(QString(description).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }

    if (!picture.isNull())
        Image1->setPixmap(picture);

    about::link() = link;
    BtnLink->setToolTip(link);

    return platform::dialogs().runModal(*this);
}

void TTheAbout::BtnOkClick()
{
    done(1);
}

void TTheAbout::BtnLinkClick()
{
    platform::dialogs().openLink(QUrl(about::aboutLink()));
}

void TTheAbout::Image2Click()
{
    QPixmap canvas = Image2->picture();
    if (canvas.isNull())
        canvas = QPixmap(Image2->size());
    // Filled whole, so from now on the labels beneath stay covered.
    canvas.fill(palette().color(QPalette::Button));

    QFont font;
    font.setFamilies({QStringLiteral("바탕"), QStringLiteral("Batang"), QStringLiteral("NanumMyeongjo")});
    font.setStyleHint(QFont::Serif);
    font.setPointSize(40);
    font.setStyleStrategy(QFont::PreferAntialias);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(canvas.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("까꿍^_^"));
    painter.end();
    Image2->setPicture(canvas);
}

void TTheAbout::setClientHeight(int height)
{
    setFixedHeight(height);
    for (const BottomAnchor& anchor : bottomAnchored_)
        anchor.control->move(anchor.control->x(), height - anchor.bottomGap);
}
