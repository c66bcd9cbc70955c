#pragma once
// A picture shown as large as its box allows with its own shape, centred: the wave-type
// picture of the APG result screen.
#include <QIcon>
#include <QString>
#include <QWidget>

namespace tessarin {

class PictureView final : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    // A named image; a name that resolves to nothing shows nothing.
    void setImageName(const QString& name);
    const QString& imageName() const { return name_; }
    bool hasImage() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QIcon image_;
};

} // namespace tessarin
