#ifndef CATALEX_CAT015_H
#define CATALEX_CAT015_H
#endif
