#ifndef CATALEX_CAT016_H
#define CATALEX_CAT016_H
#endif
