// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Items in rows, left to right, that wrap when the width runs out: a toolbar that stays whole
// in a narrow window. Each item keeps its preferred size; a row is as high as its highest item.

#include <QLayout>
#include <QList>

namespace zyklotag {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int spacing);
    // The flow of widget's items, spaced as its style spaces controls (6 px at least).
    explicit FlowLayout(QWidget* widget);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // As narrow as the widest item and as low as one row: the rows a width takes are its
    // heightForWidth(), which a box layout gives it.
    QSize minimumSize() const override;
    // All items in one row.
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in rect (or only measures, without apply); returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
};

// Widgets side by side in a box of their own under parent, named name: a flow keeps them whole
// in one row (a label with its field, buttons that belong together).
QWidget* flowGroup(QWidget* parent, const QString& name, const QList<QWidget*>& widgets);

} // namespace zyklotag
