// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/chartwidget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace zyklotag {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The window names the chart after the day its cursor stands on.
    setAccessibleName(QStringLiteral("Kurven"));
    setAccessibleDescription(QStringLiteral(
        "Kurven der drei Rhythmen über die Tage. Pfeiltasten wählen einen Tag, Strg+Pfeiltasten eine Woche, "
        "Bild auf/ab einen Monat, Pos1 heute, Plus und Minus den Zeitraum."));
}

void ChartWidget::setView(const ChartModel* model, std::optional<int> cursor, const QString& message)
{
    m_model = model;
    m_cursor = cursor;
    m_message = message;
    update();
    checkKey();
}

void ChartWidget::setPartner(const std::optional<ChartPartner>& partner)
{
    m_partner = partner;
    update();
    checkKey();
}

void ChartWidget::setInitials(const QString& initials)
{
    m_initials = initials;
    update();
    checkKey();
}

ChartExtras ChartWidget::chartExtras() const
{
    ChartExtras extras;
    // The cursor is the keyboard's place: shown while the chart has the focus or was clicked.
    extras.cursor = m_cursor;
    extras.partner = m_partner;
    extras.initials = m_initials;
    return extras;
}

ChartStyle ChartWidget::chartStyle() const
{
    return ChartStyle::fromPalette(palette(), font(), logicalDpiY());
}

std::optional<ChartLayout> ChartWidget::chartLayout() const
{
    if (!m_model)
        return std::nullopt;
    return ChartLayout(QRectF(rect()), *m_model, chartStyle().font, chartExtras());
}

QSize ChartWidget::sizeHint() const
{
    return QSize(860, 420);
}

QSize ChartWidget::minimumSizeHint() const
{
    // Six weeks with the legend, readable curves and the axis rows, at the widget's font.
    return ChartLayout::minimumSize(chartStyle().font).toSize();
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ChartStyle style = chartStyle();
    if (m_model) {
        paintChart(painter, QRectF(rect()), *m_model, style, chartExtras(), &m_labels);
    } else {
        paintChartMessage(painter, QRectF(rect()), m_message, style);
    }
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The line's middle half a pixel inside the edge: on the edge itself half the line lies
        // outside, and at fractional scales the whole top and left edges can round away.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (const auto layout = chartLayout(); layout && event->button() == Qt::LeftButton) {
        if (const auto index = layout->dayAt(event->position().x())) {
            Q_EMIT dayClicked(*index);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void ChartWidget::wheelEvent(QWheelEvent* event)
{
    // One notch is 120; finer wheels add up until a notch is full.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / 120;
    m_wheelRest -= steps * 120;
    if (steps != 0)
        Q_EMIT wheelSteps(-steps, event->modifiers().testFlag(Qt::ControlModifier));
    event->accept();
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    QString name;
    // With a key shown (the chart knows since its last change) no layout is made per move.
    if (const auto layout = m_keyShown ? std::nullopt : chartLayout();
        layout && layout->legendForm() == ChartLayout::LegendForm::None) {
        // Within reach of a line as thick as the pen and a little more: a hand that trembles
        // still keeps the name.
        const qreal reach = std::max<qreal>(4, layout->lineHeight() / 4);
        if (const auto curve = curveAt(*layout, *m_model, m_partner, event->position(), reach))
            name = curveName(curve->rhythm, m_initials, m_partner, curve->person + 1);
    }
    pointAt(name);
    QWidget::mouseMoveEvent(event);
}

void ChartWidget::leaveEvent(QEvent* event)
{
    pointAt({});
    QWidget::leaveEvent(event);
}

void ChartWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    checkKey();
}

void ChartWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        checkKey();
}

void ChartWidget::checkKey()
{
    const auto layout = chartLayout();
    const bool key = layout && layout->legendForm() != ChartLayout::LegendForm::None;
    const bool match = layout && layout->showsMatch();
    // A key come back names the curves itself.
    if (key)
        pointAt({});
    if (key == m_keyShown && match == m_matchShown)
        return;
    m_keyShown = key;
    m_matchShown = match;
    Q_EMIT keyChanged();
}

void ChartWidget::pointAt(const QString& name)
{
    if (name == m_pointed)
        return;
    m_pointed = name;
    Q_EMIT curvePointed(name);
}

bool ChartWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto layout = chartLayout();
        QString text;
        if (layout && layout->plot().contains(help->pos())) {
            if (const auto index = layout->dayAt(help->pos().x()))
                text = m_model->markText(*index);
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace zyklotag
