#pragma once
// A picture from a file on the bill: a logo, a stamp, a scanned piece of a
// form. The template keeps only the file's path; the picture is read when the
// path is set (by the property sheet, SetText or reading the template) and
// kept, aligned in the part's rectangle, stretched to it or tiled over it.

#include "model/CDesignObject.h"

#include <QImage>

class CImageWnd;

class CDesignImage : public CDesignObject {
public:
    static const CRuntimeClass classCDesignImage;

    // Alignment bits: one horizontal plus one vertical.
    enum AlignBits : int {
        kAlignLeft = 1,
        kAlignRight = 2,
        kAlignCentre = 4,
        kAlignTop = 8,
        kAlignBottom = 16,
        kAlignMiddle = 32,
    };

    CDesignImage();
    explicit CDesignImage(const CRect& screenRect);
    CDesignImage(const CDesignImage& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignImage; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    // The path; the picture is read from it.
    void SetText(const QString& text) override;
    QString GetText() const override { return m_strPath; }
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void ShowChild(bool show) override;
    void RepositionChild() override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;
    bool SetAlign(int code) override;
    bool GetAlign(int* code) const override;

    // Reads the picture of the path. An empty path or a file that does not
    // read as a picture leaves the part without one; false for the latter.
    bool LoadPicture();
    // The picture in the part's rectangle (design and the view).
    void DrawPicture(Dc& dc);
    const QImage& Picture() const { return m_picture; }

    // Where a w x h picture goes in rect by alignment code (never left of or
    // above the rectangle's corner).
    static CPoint PicturePosition(int code, const CSize& picture, const CRect& rect);

    CImageWnd* ImageWindow() const;

    QString m_strPath;
    std::int32_t m_nAlign = 0;
    std::int32_t m_bStretch = 0;   // wins over tile and alignment
    std::int32_t m_bTile = 0;      // wins over alignment

private:
    void Init();
    void CreateImageWindow();
    // Reads the path once: a repaint never goes back to the file.
    void EnsurePictureLoaded();
    // The top-left part of the picture as large as the part at zoom 1, on white.
    QImage ScreenSizedRegion() const;

    QImage m_picture;
    QString m_strLoadedPath;
    bool m_bLoaded = false;
};
