/* Z_QuorIn10: the CAD input library's C interface.
 *
 * The library keeps one cross-section model per process: it reads it from a site file or builds
 * it from a CAD drawing or from the caller's coordinates, and answers the cases, shapes, stratum
 * polygons, mesh nodes and links of the selected case. Calls come from one thread, one at a time.
 *
 * Texts are zero-terminated strings in code page 932. Buffers belong to the caller; the library
 * never allocates for the caller. A text output buffer must hold Z_QUORIN_TEXT_MAX bytes: longer
 * texts are cut there on a character boundary. A null pointer where an output is required gives
 * the function's failure value and writes nothing.
 *
 * Shape kinds: 0 topography, 1 stratum line, 2 water level, 3 slip surface, 6 stratum polygons of
 * the selected case's active topography.
 */
#ifndef Z_QUORIN_H
#define Z_QUORIN_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define Z_QUORIN_API __attribute__((visibility("default")))
#else
#define Z_QUORIN_API
#endif

#define Z_QUORIN_TEXT_MAX 82 /* bytes of every text output, terminator included */
#define Z_QUORIN_MAX_NODES 500
#define Z_QUORIN_LINK_ROWS 50

/* Both records have fixed layouts (4-byte packing): the offsets are in the comments. */
#pragma pack(push, 4)

/* Case record, 324 bytes, little-endian. Bytes 246-247 and 308-311 are never written. */
typedef struct Z_QuorIn_CasePac {
    char caseName[82]; /*   0 */
    char lineName[82]; /*  82 */
    char note[82];     /* 164 */
    char reserved1[2]; /* 246 */
    double areaLeft;   /* 248 */
    double areaRight;  /* 256 */
    double areaTop;    /* 264 */
    double bottom;     /* 272 */
    int siUnit;        /* 280 */
    int useRegDist;    /* 284 */
    double regDist;    /* 288 */
    int nu0;           /* 296 */
    int fitWtoG;       /* 300 */
    int isBunbo;       /* 304 */
    char reserved2[4]; /* 308 */
    double gammaW;     /* 312 */
    int repeatCase;    /* 320 */
} Z_QuorIn_CasePac;

/* Stratum property record, 148 bytes. The 64 bytes from offset 84 are the property's sixteen
 * four-byte words: colour, gammaSat, gammaT, phi, C, k, H, C2, useCoef. */
typedef struct Z_QuorIn_TisoProperty {
    char stratumName[42]; /*   0 */
    char soilName[42];    /*  42 */
    unsigned int colour;  /*  84, 0x00BBGGRR */
    double gammaSat;      /*  88 */
    double gammaT;        /*  96 */
    double phi;           /* 104, degrees */
    double c;             /* 112 */
    double k;             /* 120 */
    double h;             /* 128, m */
    double c2;            /* 136 */
    int useCoef;          /* 144 */
} Z_QuorIn_TisoProperty;
#pragma pack(pop)

/* Frame and case records */
Z_QUORIN_API int Z_QuorIn_Test(char* out);
Z_QUORIN_API void Z_QuorIn_Init(void);
Z_QUORIN_API void Z_QuorIn_Exit(void);
Z_QUORIN_API void Z_QuorIn_GetCasePac(Z_QuorIn_CasePac* out);
Z_QUORIN_API void Z_QuorIn_GetMainName(char* out);
Z_QUORIN_API int Z_QuorIn_GetTisoProperty(Z_QuorIn_TisoProperty* out, int polygon);

/* Site files */
Z_QUORIN_API int Z_QuorIn_Load(const char* path);
/* outPath, when given, must hold Z_QUORIN_PATH_MAX bytes. */
#define Z_QUORIN_PATH_MAX 4096
Z_QUORIN_API int Z_QuorIn_OpenSelect(char* outPath);

/* Shape queries; coordinate arrays must hold the shape's point count. */
Z_QUORIN_API int Z_QuorIn_GetShapeCount(int kind);
Z_QUORIN_API int Z_QuorIn_GetShapeName(int kind, int index, char* out);
Z_QUORIN_API int Z_QuorIn_GetCoordinats(int kind, int index, double* xs, double* ys, int* styles);
Z_QUORIN_API int Z_QuorIn_GetSlideCoordinats(int kind, int index, double* xs, double* ys, int* styles,
                                             int* strengthTypes);
/* As Z_QuorIn_GetCoordinats, copying at most capacity points; returns the shape's point count
 * (greater than capacity when the shape was cut), -1 as above or for a negative capacity. */
Z_QUORIN_API int Z_QuorIn_GetCoordinatsMax(int kind, int index, double* xs, double* ys, int* styles,
                                           int capacity);

/* Polygons, nodes and links */
Z_QUORIN_API int Z_QuorIn_GetPolygonCount(void);
Z_QUORIN_API int Z_QuorIn_GetPolyInner(int polygon, double* x, double* y);
Z_QUORIN_API int Z_QuorIn_FindPolygon(double x, double y);
Z_QUORIN_API int Z_QuorIn_GetCrossPointsByPolygon(double x1, double y1, double x2, double y2, double* xs,
                                                  double* ys);
Z_QUORIN_API int Z_QuorIn_GetPolygonNodes(double* xs, double* ys);
Z_QUORIN_API int Z_QuorIn_GetNodeCount(void);
Z_QUORIN_API int Z_QuorIn_GetNode(int index, double* x, double* y);
Z_QUORIN_API int Z_QuorIn_GetPolygonLink(int polygon, int* nodeIndex);
Z_QUORIN_API int Z_QuorIn_GetPolygonLink_Blank(int row, int* nodeIndex);
Z_QUORIN_API int Z_QuorIn_GetPolygonLink_Waterline(int* nodeIndex);
Z_QUORIN_API int Z_QuorIn_GetTikeiLink(int* nodeIndex);
Z_QUORIN_API int Z_QuorIn_GetLinkCount_Poly(int polygon);
Z_QUORIN_API int Z_QuorIn_GetLink_Poly(int polygon, int col);
Z_QUORIN_API int Z_QuorIn_GetBlankCount(void);
Z_QUORIN_API int Z_QuorIn_GetLinkCount_Blank(int row);
Z_QUORIN_API int Z_QuorIn_GetLink_Blank(int row, int col);
Z_QUORIN_API int Z_QuorIn_GetLinkCount_Waterline(void);
Z_QUORIN_API int Z_QuorIn_GetLink_Waterline(int index, double* x, double* y);

/* Building the model */
Z_QUORIN_API int Z_QuorIn_AddShape(int kind, int n, double* xs, double* ys);
Z_QUORIN_API int Z_QuorIn_AddPrePolygon(int n, double* xs, double* ys, Z_QuorIn_TisoProperty* property);
Z_QUORIN_API int Z_QuorIn_CreatePolygon(double bottom, int showMessage);
Z_QUORIN_API int Z_QuorIn_CreatePolygon_RoundEdge(void);
/* Returns the library's slip-surface draw object (opaque; valid until the next call, conversion or
 * reset), null for bad arguments. */
Z_QUORIN_API void* Z_QuorIn_SetSlideShape(int n, double* xs, double* ys, int* styles);
Z_QUORIN_API int Z_QuorIn_GetSlidePointsCount(void);
/* arc must hold 5 doubles: centre x, centre y, radius, start and end angle (radians). */
Z_QUORIN_API int Z_QuorIn_GetSlidePoint(int index, double* x, double* y, int* isArc, double* arc);

/* CAD insert dialog */
Z_QUORIN_API int Z_QuorIn_OpenCadFile(const char* initialFolder, int showTopography, int showStrata,
                                      int showWaterLevel, int showSlipSurface, int offerSxfStep, int offerDwg,
                                      int showBottom, int controlOption);
Z_QUORIN_API void Z_QuorIn_SetDefaultExt(const char* ext);
Z_QUORIN_API double Z_QuorIn_GetModelBottom(void);

#ifdef __cplusplus
}
#endif

#endif
