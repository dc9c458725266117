/* The CAD input library through its C interface only, compiled as C: the test call, the reset,
 * model building, the queries, the case record's bytes, the slip surface and its drawing form,
 * site loading and the failure values. Arguments: the folder of the site fixtures. */
#include "Z_QuorIn.h"

#include <math.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int g_failures = 0;

#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);               \
            ++g_failures;                                                                          \
        }                                                                                          \
    } while (0)
#define CHECK_NEAR(a, b) CHECK(fabs((a) - (b)) < 1e-9)

_Static_assert(sizeof(Z_QuorIn_CasePac) == 324, "case record size");
_Static_assert(offsetof(Z_QuorIn_CasePac, areaLeft) == 248, "case record area");
_Static_assert(offsetof(Z_QuorIn_CasePac, gammaW) == 312, "case record water");
_Static_assert(sizeof(Z_QuorIn_TisoProperty) == 148, "property record size");
_Static_assert(offsetof(Z_QuorIn_TisoProperty, useCoef) == 144, "property record flag");

static const char* g_dir = ".";

static const char* Fixture(const char* name) {
    static char path[4096];
    snprintf(path, sizeof path, "%s/%s", g_dir, name);
    return path;
}

static int AllBytes(const void* p, size_t n, unsigned char v) {
    const unsigned char* b = (const unsigned char*)p;
    for (size_t i = 0; i < n; ++i)
        if (b[i] != v)
            return 0;
    return 1;
}

/* Every query of the selected case answers its failure value and writes nothing. */
static void CheckNoCase(void) {
    double xs[4] = {7, 7, 7, 7}, ys[4] = {7, 7, 7, 7}, x = 7, y = 7;
    int links[4] = {7, 7, 7, 7};
    char name[Z_QUORIN_TEXT_MAX];
    Z_QuorIn_CasePac pac;
    Z_QuorIn_TisoProperty prop;
    for (int kind = 0; kind <= 7; ++kind) {
        CHECK(Z_QuorIn_GetShapeCount(kind) == -1);
        CHECK(Z_QuorIn_GetShapeName(kind, 0, name) == 0);
        CHECK(Z_QuorIn_GetCoordinats(kind, 0, xs, ys, NULL) == -1);
    }
    CHECK(xs[0] == 7 && ys[0] == 7);
    memset(&pac, 0xAB, sizeof pac);
    Z_QuorIn_GetCasePac(&pac);
    CHECK(AllBytes(&pac, sizeof pac, 0xAB));
    memset(&prop, 0xAB, sizeof prop);
    CHECK(Z_QuorIn_GetTisoProperty(&prop, 0) == -1);
    CHECK(AllBytes(&prop, sizeof prop, 0xAB));
    CHECK(Z_QuorIn_GetPolygonCount() == 0);
    CHECK(Z_QuorIn_FindPolygon(1, 1) == -1);
    CHECK(Z_QuorIn_GetPolygonNodes(xs, ys) == -1);
    CHECK(Z_QuorIn_GetNodeCount() == 0);
    CHECK(Z_QuorIn_GetNode(0, &x, &y) == 0);
    CHECK(Z_QuorIn_GetPolygonLink(0, links) == -1);
    CHECK(Z_QuorIn_GetPolygonLink_Blank(0, links) == -1);
    CHECK(Z_QuorIn_GetPolygonLink_Waterline(links) == -1);
    CHECK(Z_QuorIn_GetTikeiLink(links) == -1);
    CHECK(links[0] == 7);
    CHECK(Z_QuorIn_GetLink_Poly(0, 0) == -1);
    CHECK(Z_QuorIn_GetBlankCount() == 0);
    CHECK(Z_QuorIn_GetLink_Blank(0, 0) == -1);
    CHECK(Z_QuorIn_GetLinkCount_Waterline() == 0);
    CHECK(Z_QuorIn_GetLink_Waterline(0, &x, &y) == -1);
    CHECK(x == 7 && y == 7);
}

static void TestFrame(void) {
    char out[32];
    char name[Z_QUORIN_TEXT_MAX];
    memset(out, 'x', sizeof out);
    CHECK(Z_QuorIn_Test(out) == 1);
    CHECK(strcmp(out, "Z_QuorIn.dll Test") == 0);
    CHECK(Z_QuorIn_Test(NULL) == 0);

    /* Nothing held yet: no site name, no case, no slip surface. */
    Z_QuorIn_Exit();
    memset(name, 'q', sizeof name);
    Z_QuorIn_GetMainName(name);
    CHECK(name[0] == 'q');
    CheckNoCase();
    CHECK(Z_QuorIn_GetSlidePointsCount() == -1);
    /* Building without a model is refused. */
    {
        double xs[2] = {0, 1}, ys[2] = {0, 1};
        CHECK(Z_QuorIn_AddShape(0, 2, xs, ys) == -1);
    }
    /* Init twice leaves one empty model; the default extension and the bottom survive it. */
    Z_QuorIn_SetDefaultExt("dxf");
    Z_QuorIn_Init();
    Z_QuorIn_Init();
    CheckNoCase();
    Z_QuorIn_GetMainName(name);
    CHECK(name[0] == '\0');
    CHECK(Z_QuorIn_GetModelBottom() == 0.0);
    Z_QuorIn_SetDefaultExt(NULL);
}

/* Topography, three stratum lines and a water level built through the interface. */
static void BuildSection(void) {
    double tx[4] = {0, 20, 40, 60}, ty[4] = {10, 10, 20, 20};
    double s1x[2] = {0, 60}, s1y[2] = {5, 12};
    double s2x[2] = {0, 60}, s2y[2] = {2, 4};
    double s3x[2] = {30, 60}, s3y[2] = {14, 17};
    double wx[2] = {0, 60}, wy[2] = {8, 15};
    Z_QuorIn_Init();
    CHECK(Z_QuorIn_AddShape(0, 4, tx, ty) == 0);
    CHECK(Z_QuorIn_AddShape(1, 2, s1x, s1y) == 0);
    CHECK(Z_QuorIn_AddShape(1, 2, s2x, s2y) == 1);
    CHECK(Z_QuorIn_AddShape(1, 2, s3x, s3y) == 2);
    CHECK(Z_QuorIn_AddShape(2, 2, wx, wy) == 0);
}

static void TestShapes(void) {
    double xs[8], ys[8];
    int styles[8];
    char name[Z_QUORIN_TEXT_MAX];
    static const char stratumName[] = "\x92\x6e\x91\x77\x8b\xab\x8a\x45"; /* 地層境界 in code page 932 */
    double bad[1] = {0};

    BuildSection();
    CHECK(Z_QuorIn_GetShapeCount(0) == 1);
    CHECK(Z_QuorIn_GetShapeCount(1) == 3); /* every stratum line stays active */
    CHECK(Z_QuorIn_GetShapeCount(2) == 1);
    CHECK(Z_QuorIn_GetShapeCount(3) == 0);
    CHECK(Z_QuorIn_GetShapeCount(4) == -1);
    CHECK(Z_QuorIn_GetShapeCount(5) == -1);
    CHECK(Z_QuorIn_GetShapeCount(7) == -1);
    CHECK(Z_QuorIn_GetShapeCount(6) == -1); /* no polygon set yet */

    /* Refused kinds and bad arguments change nothing. */
    CHECK(Z_QuorIn_AddShape(3, 1, bad, bad) == -1);
    CHECK(Z_QuorIn_AddShape(4, 1, bad, bad) == -1);
    CHECK(Z_QuorIn_AddShape(0, 1, NULL, bad) == -1);
    CHECK(Z_QuorIn_AddShape(0, -1, bad, bad) == -1);
    CHECK(Z_QuorIn_GetShapeCount(0) == 1);

    CHECK(Z_QuorIn_GetShapeName(1, 2, name) == 1);
    CHECK(strcmp(name, stratumName) == 0);
    CHECK(Z_QuorIn_GetShapeName(1, 3, name) == 0);
    CHECK(Z_QuorIn_GetShapeName(1, 0, NULL) == 0);

    styles[0] = 42;
    CHECK(Z_QuorIn_GetCoordinats(0, 0, xs, ys, styles) == 4);
    CHECK(xs[2] == 40 && ys[2] == 20 && xs[3] == 60);
    CHECK(styles[0] == 42); /* a topography has no styles */
    xs[0] = -1;
    CHECK(Z_QuorIn_GetCoordinats(0, 1, xs, ys, NULL) == -1);
    CHECK(Z_QuorIn_GetCoordinats(0, -1, xs, ys, NULL) == -1);
    CHECK(Z_QuorIn_GetCoordinats(0, 0, NULL, ys, NULL) == -1);
    CHECK(xs[0] == -1);
    /* The bounded copy never writes past its capacity and reports the whole count. */
    xs[2] = -5;
    CHECK(Z_QuorIn_GetCoordinatsMax(0, 0, xs, ys, NULL, 2) == 4);
    CHECK(xs[1] == 20 && xs[2] == -5);
    CHECK(Z_QuorIn_GetCoordinatsMax(0, 0, xs, ys, NULL, -1) == -1);
    CHECK(Z_QuorIn_GetSlideCoordinats(2, 0, xs, ys, NULL, NULL) == 2);
    CHECK(ys[1] == 15);
}

static void TestCasePac(void) {
    Z_QuorIn_CasePac pac;
    unsigned char* b = (unsigned char*)&pac;
    double d;
    int i;
    BuildSection();
    memset(&pac, 0xCD, sizeof pac);
    Z_QuorIn_GetCasePac(&pac);
    /* The case built here has no name; the site texts are empty: each field is zero-filled. */
    CHECK(AllBytes(b, 246, 0));
    CHECK(b[246] == 0xCD && b[247] == 0xCD);
    CHECK(AllBytes(b + 308, 4, 0xCD));
    memcpy(&d, b + 248, 8);
    CHECK(d == 0.0);
    memcpy(&d, b + 256, 8);
    CHECK(d == 100.0);
    memcpy(&d, b + 264, 8);
    CHECK(d == 100.0);
    memcpy(&d, b + 272, 8);
    CHECK(d == 0.0);
    memcpy(&i, b + 304, 4);
    CHECK(i == 0 || i == 1);
    memcpy(&i, b + 320, 4);
    CHECK(i == 0);
    Z_QuorIn_GetCasePac(NULL);
}

static void TestPolygons(void) {
    double xs[Z_QUORIN_MAX_NODES], ys[Z_QUORIN_MAX_NODES], x, y;
    int links[64], i, n, count, nodes;
    Z_QuorIn_TisoProperty prop, got;
    double px[5] = {0, 60, 60, 0, 0}, py[5] = {-20, -20, 30, 30, -20};

    BuildSection();
    /* A pre-polygon over the whole section carries its property to every polygon. */
    memset(&prop, 0, sizeof prop);
    strcpy(prop.stratumName, "A");
    strcpy(prop.soilName, "sand");
    prop.colour = 0x00112233u;
    prop.gammaSat = 19.5;
    prop.gammaT = 18.0;
    prop.phi = 30.0;
    prop.c = 5.0;
    prop.k = 0.1;
    prop.h = 3.0;
    prop.c2 = 5.0;
    prop.useCoef = 1;
    CHECK(Z_QuorIn_AddPrePolygon(5, px, py, NULL) == -1);
    CHECK(Z_QuorIn_AddPrePolygon(5, px, py, &prop) == 0);

    count = Z_QuorIn_CreatePolygon(0.0, 256); /* only the low byte asks for a message */
    CHECK(count >= 3);
    CHECK(Z_QuorIn_GetPolygonCount() == count);
    CHECK(Z_QuorIn_GetShapeCount(6) == count);
    memset(&got, 0xEE, sizeof got);
    CHECK(Z_QuorIn_GetTisoProperty(&got, 0) == 0);
    CHECK(strcmp(got.soilName, "sand") == 0 && strcmp(got.stratumName, "A") == 0);
    CHECK(memcmp((char*)&got + 84, (char*)&prop + 84, 64) == 0);
    CHECK(Z_QuorIn_GetTisoProperty(&got, count) == -1);
    CHECK(Z_QuorIn_GetTisoProperty(NULL, 0) == -1);
    {
        char name[Z_QUORIN_TEXT_MAX];
        CHECK(Z_QuorIn_GetShapeName(6, 0, name) == 1);
        CHECK(strcmp(name, "sand") == 0);
    }

    CHECK(Z_QuorIn_GetPolyInner(0, &x, &y) == 1);
    CHECK(Z_QuorIn_FindPolygon(x, y) == 0);
    CHECK(Z_QuorIn_GetPolyInner(count, &x, &y) == 0);
    CHECK(Z_QuorIn_FindPolygon(1000, 1000) == -1);

    /* A vertical cut through all strata crosses every stratum boundary. */
    n = Z_QuorIn_GetCrossPointsByPolygon(10, 15, 10, -5, xs, ys);
    CHECK(n >= 4);
    for (i = 1; i < n; ++i)
        CHECK(ys[i] < ys[i - 1]);

    /* Nodes are the distinct vertices; polygons sharing an edge share node indices. */
    nodes = Z_QuorIn_GetPolygonNodes(xs, ys);
    CHECK(nodes > 0 && nodes <= Z_QUORIN_MAX_NODES);
    CHECK(Z_QuorIn_GetNodeCount() == nodes);
    for (i = 0; i < nodes; ++i) {
        int j;
        for (j = 0; j < i; ++j)
            CHECK(!(xs[i] == xs[j] && ys[i] == ys[j]));
    }
    CHECK(Z_QuorIn_GetNode(nodes - 1, &x, &y) == 1);
    CHECK(x == xs[nodes - 1] && y == ys[nodes - 1]);
    CHECK(Z_QuorIn_GetNode(nodes, &x, &y) == 0);
    CHECK(Z_QuorIn_GetNode(-1, &x, &y) == 0);

    for (i = 0; i < 64; ++i)
        links[i] = -7;
    n = Z_QuorIn_GetPolygonLink(0, links);
    CHECK(n > 2 && n < 64);
    CHECK(links[n] == -7);
    for (i = 0; i < n; ++i) {
        CHECK(links[i] >= 0 && links[i] < nodes);
        CHECK(Z_QuorIn_GetLink_Poly(0, i) == links[i]);
    }
    CHECK(Z_QuorIn_GetLinkCount_Poly(0) == n);
    CHECK(Z_QuorIn_GetLink_Poly(0, n) == -1);
    CHECK(Z_QuorIn_GetLink_Poly(0, -1) == -1);
    CHECK(Z_QuorIn_GetLink_Poly(count, 0) == -1);
    CHECK(Z_QuorIn_GetLink_Poly(50, 0) == -1);
    CHECK(Z_QuorIn_GetLink_Poly(-1, 0) == -1);
    CHECK(Z_QuorIn_GetPolygonLink(count, links) == -1);
    CHECK(Z_QuorIn_GetPolygonLink(-1, links) == -1);

    /* The topography's vertices are all polygon vertices. */
    n = Z_QuorIn_GetTikeiLink(links);
    CHECK(n == 4);
    {
        static const double topoX[4] = {0, 20, 40, 60};
        for (i = 0; i < n && i < 4; ++i)
            CHECK(links[i] >= 0 && xs[links[i]] == topoX[i]);
    }

    CHECK(Z_QuorIn_GetLinkCount_Waterline() == 2);
    CHECK(Z_QuorIn_GetLink_Waterline(1, &x, &y) == 1);
    CHECK(x == 60 && y == 15);
    CHECK(Z_QuorIn_GetLink_Waterline(2, &x, &y) == -1);
    CHECK(Z_QuorIn_GetBlankCount() == 0);
    CHECK(Z_QuorIn_GetLink_Blank(0, 0) == -1);

    /* A bottom above the ground builds nothing. */
    CHECK(Z_QuorIn_CreatePolygon(50.0, 0) == -1);
    CHECK(Z_QuorIn_GetPolygonCount() == 0);
    /* The node cache keeps what it first found until the next reset. */
    CHECK(Z_QuorIn_GetNode(0, &x, &y) == 1);
}

/* A polygon of 600 distinct vertices: the node list stops at 500 and the points past it link to
 * no node. */
static void TestNodeLimit(void) {
    static double xs[600], ys[600];
    static int links[600];
    double x, y;
    int i;
    for (i = 0; i < 600; ++i) {
        xs[i] = 10.0 * cos(i * 0.01);
        ys[i] = 10.0 * sin(i * 0.01);
        links[i] = -7;
    }
    Z_QuorIn_Init();
    CHECK(Z_QuorIn_AddShape(6, 600, xs, ys) == 0); /* makes topography 0 and activates it */
    CHECK(Z_QuorIn_GetShapeCount(0) == 1);
    CHECK(Z_QuorIn_GetPolygonCount() == 1);
    CHECK(Z_QuorIn_GetNodeCount() == Z_QUORIN_MAX_NODES);
    CHECK(Z_QuorIn_GetNode(499, &x, &y) == 1);
    CHECK(x == xs[100] && y == ys[100]); /* nodes follow the reversed polygon */
    CHECK(Z_QuorIn_GetNode(500, &x, &y) == 0);
    CHECK(Z_QuorIn_GetPolygonLink(0, links) == 600);
    CHECK(links[0] == 0 && links[499] == 499 && links[500] == -7 && links[599] == -7);
    CHECK(Z_QuorIn_GetLinkCount_Poly(0) == 600);
    CHECK(Z_QuorIn_GetLink_Poly(0, 499) == 499);
    CHECK(Z_QuorIn_GetLink_Poly(0, 500) == -1);
    CHECK(Z_QuorIn_GetLink_Poly(0, 600) == -1);
}

static void TestSlideShape(void) {
    const double r = sqrt(50.0);
    double xs[5] = {0, 10, 15, 20, 30}, ys[5] = {10, 5, 10 - r, 5, 12};
    int styles[5] = {0, 1, 0, 0, 0};
    double x, y, arc[5] = {-1, -1, -1, -1, -1};
    int isArc = -1, n, i, arcs = 0;
    void* first;

    Z_QuorIn_Init();
    CHECK(Z_QuorIn_SetSlideShape(5, NULL, ys, styles) == NULL);
    CHECK(Z_QuorIn_SetSlideShape(5, xs, ys, NULL) == NULL);
    CHECK(Z_QuorIn_GetSlidePointsCount() == -1);
    first = Z_QuorIn_SetSlideShape(5, xs, ys, styles);
    CHECK(first != NULL);
    n = Z_QuorIn_GetSlidePointsCount();
    CHECK(n > 5); /* the arc is drawn through further points */

    CHECK(Z_QuorIn_GetSlidePoint(0, &x, &y, &isArc, arc) == 1);
    CHECK(x == 0 && y == 10 && isArc == 0 && arc[0] == -1);
    CHECK(Z_QuorIn_GetSlidePoint(1, &x, &y, &isArc, arc) == 1);
    CHECK(x == 10 && y == 5 && isArc == 1);
    CHECK(fabs(arc[0] - 15) < 1e-9 && fabs(arc[1] - 10) < 1e-9 && fabs(arc[2] - r) < 1e-9);
    for (i = 0; i < n; ++i) {
        CHECK(Z_QuorIn_GetSlidePoint(i, &x, &y, &isArc, arc) == 1);
        arcs += isArc;
    }
    CHECK(arcs > 0 && arcs < n);
    CHECK(Z_QuorIn_GetSlidePoint(n - 1, &x, &y, &isArc, arc) == 1);
    CHECK(x == 30 && y == 12 && isArc == 0);
    CHECK(Z_QuorIn_GetSlidePoint(n, &x, &y, &isArc, arc) == 0);
    CHECK(Z_QuorIn_GetSlidePoint(-1, &x, &y, &isArc, arc) == 0);
    CHECK(Z_QuorIn_GetSlidePoint(0, NULL, &y, &isArc, arc) == 0);
    /* Without room for the arc the point still says it lies on one. */
    CHECK(Z_QuorIn_GetSlidePoint(1, &x, &y, &isArc, NULL) == 1 && isArc == 1);

    /* A straight surface replaces it. */
    styles[1] = 0;
    CHECK(Z_QuorIn_SetSlideShape(2, xs, ys, styles) != NULL);
    CHECK(Z_QuorIn_GetSlidePointsCount() == 2);
    Z_QuorIn_Exit();
    CHECK(Z_QuorIn_GetSlidePointsCount() == -1);
}

static void TestLoad(void) {
    static const char* versions[] = {"site104.dw7", "site436.dw7", "site452.dw7", "site460.dw7"};
    char name[Z_QUORIN_TEXT_MAX];
    static const char siteName[] = "\x8c\xbb\x8f\xea\x41"; /* 現場A */
    size_t i;
    for (i = 0; i < sizeof versions / sizeof versions[0]; ++i) {
        Z_QuorIn_Init();
        CHECK(Z_QuorIn_Load(Fixture(versions[i])) == 1);
        memset(name, 'q', sizeof name);
        Z_QuorIn_GetMainName(name);
        CHECK(strcmp(name, siteName) == 0);
        /* Loading selects no case. */
        CHECK(Z_QuorIn_GetShapeCount(0) == -1);
    }
    /* A failed read leaves the model as it was. */
    CHECK(Z_QuorIn_Load(Fixture("badmagic.dw7")) == 0);
    CHECK(Z_QuorIn_Load(Fixture("truncated.dw7")) == 0);
    CHECK(Z_QuorIn_Load(Fixture("missing.dw7")) == 0);
    CHECK(Z_QuorIn_Load("") == 0);
    CHECK(Z_QuorIn_Load(NULL) == 0);
    Z_QuorIn_GetMainName(name);
    CHECK(strcmp(name, siteName) == 0);
    Z_QuorIn_Exit();
    CheckNoCase();
}

int main(int argc, char** argv) {
    if (argc > 1)
        g_dir = argv[1];
    TestFrame();
    TestShapes();
    TestCasePac();
    TestPolygons();
    TestNodeLimit();
    TestSlideShape();
    TestLoad();
    Z_QuorIn_Exit();
    if (g_failures)
        fprintf(stderr, "%d checks failed\n", g_failures);
    else
        printf("all checks passed\n");
    return g_failures ? 1 : 0;
}
