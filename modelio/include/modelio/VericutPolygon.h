// Polygon files of the model I/O library: an indexed triangle mesh with its own normals.
//
// The file is plain text; numbers are C-locale (a full stop before the decimals), lines end in "\n"
// or "\r\n", fields are separated by blanks or tabs, and blank lines and lines starting with "#" are
// skipped. In this order:
//
//   POLYGON 1
//   VERTICES <n>          followed by n lines "x y z"
//   NORMALS <m>           followed by m lines "x y z"
//   TRIANGLES <t>         followed by t lines "v0 v1 v2 n0 n1 n2"
//
// A triangle names its three corners (0-based vertex indices) and then the normal of each corner
// (0-based normal indices). Nothing but skipped lines may follow the last triangle. A line holds at
// most 4095 characters.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Reads a polygon file. On success (1) hands out three arrays that the caller releases with free():
// the vertices as x, y, z triples, the normals as x, y, z triples and the triangles as six numbers
// each (three vertex indices, then three normal indices); an array with no entries is handed out as
// null. A file that cannot be read or is damaged (a missing or unknown keyword, a count that is not
// a number or is too large, a line with too few, too many or unreadable fields, a number that is not
// finite, an index outside its array, fewer lines than counted, anything after the last triangle)
// gives 0 with every count 0 and every array null. The two numbers are passed on by the caller
// unchanged; this format has no options and does not read them.
int VericutPolygon(char* path, unsigned* vertexCount, double** vertices, unsigned* normalCount, double** normals,
                   unsigned* triangleCount, unsigned** triangles, int, int);

#ifdef __cplusplus
}
#endif
