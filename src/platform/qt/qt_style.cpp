// The application's style, with standard icons made the first time they are
// drawn. A menu bar asks for the icon of its overflow button when it is
// built, and reading that one image makes Qt load every image-format plugin
// it has; a window whose menus fit never shows the button at all.
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include "platform/qt/qt_private.h"

namespace
{

class DeferredIconEngine final : public QIconEngine
{
  public:
    DeferredIconEngine(const QProxyStyle *style, QStyle::StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget)
        : style_(style), which_(which), widget_(widget), hasOption_(option != nullptr)
    {
        if (option != nullptr)
            option_ = *option;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return real().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }
    QString iconName() override { return real().name(); }
    bool isNull() override { return real().isNull(); }
    QString key() const override { return QStringLiteral("deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

  private:
    const QIcon &real()
    {
        if (!made_) {
            made_ = true;
            // The style may be gone when a copy of the icon outlives it.
            if (style_ != nullptr)
                real_ = style_->baseStyle()->standardIcon(which_, hasOption_ ? &option_ : nullptr, widget_);
        }
        return real_;
    }

    QPointer<const QProxyStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    QStyleOption option_;
    bool hasOption_;
    bool made_ = false;
    QIcon real_;
};

class DeferredIconStyle final : public QProxyStyle
{
  public:
    explicit DeferredIconStyle(const QString &key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        return QIcon(new DeferredIconEngine(this, which, option, widget));
    }
};

} // namespace

namespace twqt
{

void UseDeferredIconStyle()
{
    // The style the user or the desktop chose, under the proxy.
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
}

} // namespace twqt
