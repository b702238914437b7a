// Writes every numbered picture as "<number>.png" into the folder given as the only argument.
#include "plugin/resources/picture_shapes.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

// Returns 0 when every picture is written, 1 at the first that cannot be saved and 2 for a wrong
// call.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: falbrix_draw_pictures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // These and the range below are the numbers drawPicture knows. One missing here gets no file.
    QList<int> numbers = {128, 132, 133, 134, 135, 159, 530, 531};
    for (int number = 138; number <= 157; ++number)
        numbers.append(number);
    for (int number : numbers) {
        const QString path = folder.filePath(QString::number(number) + QStringLiteral(".png"));
        // A null image cannot be saved, so a number unknown to drawPicture also ends the run here;
        // files written before it stay.
        if (!falbrix::drawPicture(number).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
