/*
 * Builds a PDF in memory as a list of numbered objects, then writes them out while noting the byte
 * offsets that the cross-reference table needs. An object's number is its index in the list plus
 * one, and the references inside the objects are computed from that, so the order of the push_back
 * calls must not change.
 */
#include "TinyPdf.h"

QByteArray tinyPdf(const std::vector<QSizeF>& pages) {
    std::vector<QByteArray> objects;
    QByteArray kids;
    const int n = int(pages.size());
    // Page i is object 3 + 2i and its drawing 4 + 2i: the second page is 5, drawn by 6.
    for (int i = 0; i < n; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) +
                      " >>");
    for (int i = 0; i < n; ++i) {
        const QByteArray w = QByteArray::number(pages[i].width());
        const QByteArray h = QByteArray::number(pages[i].height());
        const QByteArray draw =
            "0 0 0 rg 0 0 " + QByteArray::number(pages[i].width() / 2) + " " + h + " re f\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
                          "] /Contents " + QByteArray::number(4 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + QByteArray::number(draw.size()) + " >>\nstream\n" + draw +
                          "endstream");
    }
    QByteArray out = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += QByteArray::number(qulonglong(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out +=
        "xref\n0 " + QByteArray::number(qulonglong(objects.size() + 1)) + "\n0000000000 65535 f \n";
    // An entry must be exactly 20 bytes, hence the ten padded digits and the space before the
    // newline.
    for (qsizetype o : offsets)
        out += QByteArray::number(qulonglong(o)).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qulonglong(objects.size() + 1)) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(qulonglong(xref)) + "\n%%EOF\n";
    return out;
}
