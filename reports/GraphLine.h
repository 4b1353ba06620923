#pragma once
// A line control: a straight line between two points given in twips of the
// window it stands on (15 twips a pixel), in one colour, solid or dotted. It
// places itself over the pixels the line covers and takes no mouse input, so
// whatever the window draws beneath it stays visible around it.

#include <QColor>
#include <QWidget>

class GraphLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double x1 READ x1 WRITE setX1)
    Q_PROPERTY(double y1 READ y1 WRITE setY1)
    Q_PROPERTY(double x2 READ x2 WRITE setX2)
    Q_PROPERTY(double y2 READ y2 WRITE setY2)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor)
    Q_PROPERTY(bool dotted READ dotted WRITE setDotted)
public:
    explicit GraphLine(QWidget* parent = nullptr);

    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setX1(double v) { x1_ = v; place(); }
    void setY1(double v) { y1_ = v; place(); }
    void setX2(double v) { x2_ = v; place(); }
    void setY2(double v) { y2_ = v; place(); }
    // Both ends at once (twips).
    void setEnds(double x1, double y1, double x2, double y2);

    QColor lineColor() const { return color_; }
    void setLineColor(const QColor& c);
    bool dotted() const { return dotted_; }
    void setDotted(bool d);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QColor color_ = Qt::black;
    bool dotted_ = false;
};
