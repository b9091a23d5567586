// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowkit/accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>

#include <mutex>

namespace {

// The program's own windows, by class name.
bool isOurWindow(const QString& className)
{
    return className == QLatin1String("CZyklotagDlg") || className == QLatin1String("CAboutDlg");
}

// A window whose accessible children are those that show when the window shows: a child the
// program hid on purpose is left out.
class ShownChildrenOnly : public QAccessibleWidget {
public:
    explicit ShownChildrenOnly(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> children = shownChildren();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> shownChildren() const
    {
        QList<QAccessibleInterface*> children;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (!child)
                continue;
            // isVisibleTo() and not isVisible(): before the window first shows, every child is
            // still hidden, yet all but the hidden button are about to appear.
            const QObject* object = child->object();
            if (object && object->isWidgetType() && !static_cast<const QWidget*>(object)->isVisibleTo(widget()))
                continue;
            children << child;
        }
        return children;
    }
};

QString iconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStringLiteral("Fehler");
    case QMessageBox::Warning:
        return QStringLiteral("Warnung");
    case QMessageBox::Information:
        return QStringLiteral("Information");
    case QMessageBox::Question:
        return QStringLiteral("Frage");
    case QMessageBox::NoIcon:
        break;
    }
    return QString();
}

// The icon of a message box: an image named after the box's kind.
class MessageBoxIcon : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit MessageBoxIcon(QLabel* label) : QAccessibleWidget(label, QAccessible::Graphic) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto* box = qobject_cast<const QMessageBox*>(widget()->parentWidget()))
                return iconName(box->icon());
        return QAccessibleWidget::text(type);
    }

    QString imageDescription() const override { return text(QAccessible::Name); }
    QSize imageSize() const override { return static_cast<const QLabel*>(widget())->pixmap().deviceIndependentSize().toSize(); }
    QPoint imagePosition() const override { return rect().topLeft(); }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (isOurWindow(className) && widget->isWindow())
        return new ShownChildrenOnly(widget);
    // A plain QWidget is a "filler" to screen readers: the curves window is a window (its title
    // is spoken when it becomes active) and its chart a chart.
    if (className == QLatin1String("zyklotag::CurvesWindow") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("zyklotag::ChartWidget"))
        return new QAccessibleWidget(widget, QAccessible::Chart);
    // Qt names the icon label of every message box so.
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("qt_msgboxex_icon_label")
        && qobject_cast<QMessageBox*>(widget->parentWidget()))
        return new MessageBoxIcon(static_cast<QLabel*>(widget));
    return nullptr;
}

} // namespace

namespace zyklotag {

void installAccessibility()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(factory); });
}

} // namespace zyklotag
