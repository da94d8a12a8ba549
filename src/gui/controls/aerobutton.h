#pragma once
// The themed push button of the forms: a QPushButton (so it keeps keyboard
// handling and accessibility) with a face colour and hover events.

#include <QColor>
#include <QPushButton>

namespace qm
{

class AeroButton : public QPushButton
{
    Q_OBJECT
public:
    explicit AeroButton(const QString &caption = {}, QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    QColor backColour() const { return m_back; }
    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);

signals:
    void hovered();
    void unhovered();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void restyle();

    QColor m_back{225, 245, 255};
    QColor m_fore{Qt::black};
};

} // namespace qm
