// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The curves on screen: draws the window's current view with the one painting routine, in the
// colours of the widget's palette, and turns clicks, the wheel and tooltips into days. The keys
// go on to the window, which owns the view. Where the chart is too small for any key, the curve
// under the mouse pointer is named instead.

#include "chart/chartmodel.h"
#include "chart/chartpainter.h"
#include "chart/labelcache.h"

#include <QWidget>

#include <optional>

namespace zyklotag {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // The view to draw, or none: then message stands in its place. The model must live until
    // the next call.
    void setView(const ChartModel* model, std::optional<int> cursor, const QString& message = {});

    // A second person whose curves are drawn beside the view's, or none.
    void setPartner(const std::optional<ChartPartner>& partner);
    const std::optional<ChartPartner>& partner() const { return m_partner; }
    // The first person's initials: beside a partner's curves the legend names both persons.
    void setInitials(const QString& initials);

    // What the widget draws besides its view's days: its cursor, partner and initials.
    ChartExtras chartExtras() const;

    // The style the widget draws with now, and its layout for the current size.
    ChartStyle chartStyle() const;
    std::optional<ChartLayout> chartLayout() const;

    // Whether the chart at its size shows a key of its curves (the legend in any form), and the
    // match of the two persons.
    bool showsKey() const { return m_keyShown; }
    bool showsMatch() const { return m_matchShown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dayClicked(int index);
    // Wheel steps: positive towards later days; with Ctrl held, for zooming.
    void wheelSteps(int steps, bool zoom);
    // showsKey() or showsMatch() changed.
    void keyChanged();
    // The legend's words for the curve under the mouse pointer, where the chart shows no key;
    // empty as the pointer leaves it.
    void curvePointed(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // After anything that changes the layout.
    void checkKey();
    void pointAt(const QString& name);

    const ChartModel* m_model = nullptr;
    std::optional<int> m_cursor;
    std::optional<ChartPartner> m_partner;
    QString m_initials;
    QString m_message;
    LabelCache m_labels; // kept from frame to frame
    int m_wheelRest = 0; // angle not yet turned into steps (high-resolution wheels, touchpads)
    bool m_keyShown = false;
    bool m_matchShown = false;
    QString m_pointed; // the curve named last
};

} // namespace zyklotag
