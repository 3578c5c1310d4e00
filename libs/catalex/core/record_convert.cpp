// Record conversion: CAT034 and CAT048 are the successors of CAT002 and CAT001 for the
// same radar messages, so a host that only knows the older categories can take the newer
// ones through their flat structures. Where the older item has another resolution, the
// raw field is converted and the scaled value left at 0, which makes the older
// category's encoder write the raw field as it stands.
#include "internal.h"

#include <cstring>

namespace {

// CAT048 TYP (detection type 0-7) to CAT001 SSR/PSR (0 none, 1 primary, 2 secondary,
// 3 combined): Mode S replies are secondary detections.
constexpr int32_t kDetection[] = {0, 1, 2, 3, 2, 2, 3, 3};

ast_dataitem_001_020_t descriptor_of(const ast_cat048_t& in)
{
    const ast_dataitem_048_020_t& d = in.i048_020;
    ast_dataitem_001_020_t out{};
    out.present = 1;
    out.typ = in.i048_161.present == 1 ? 1 : 0;
    out.sim = d.sim;
    out.ssr_psr = kDetection[d.typ & 7];
    out.ant = d.rdp;
    out.spi = d.spi;
    out.rab = d.rab;
    out.tst = d.tst;
    out.me = d.me;
    out.mi = d.mi;
    return out;
}

ast_dataitem_001_170_t status_of(const ast_cat048_t& in)
{
    const ast_dataitem_048_170_t& s = in.i048_170;
    ast_dataitem_001_170_t out{};
    out.present = 1;
    out.con = s.cnf;
    out.rad = (s.rad == 0 || s.rad == 2) ? 1 : 0; // combined or SSR
    out.man = (s.mah == 1 || s.cdm == 1 || s.cdm == 2) ? 1 : 0;
    out.dou = s.dou;
    out.rdpc = in.i048_020.present == 1 ? in.i048_020.rdp : 1;
    return out;
}

} // namespace

extern "C" {

ast_cat002_t ast_datarecord_convert_034_002(ast_cat034_t in)
{
    ast_cat002_t out;
    std::memset(&out, 0, sizeof out);
    if (in.valid != 1)
        return out;
    if (in.i034_000.present == 1) {
        const uint32_t type = in.i034_000.message_type;
        if (type == 1 || type == 2)
            out.i002_000 = {1, type};
        else
            ast_log(AST_LOG_WARNING, "Unsupported I034/000 message type %u detected.", type);
    }
    if (in.i034_010.present == 1)
        out.i002_010 = in.i034_010;
    if (in.i034_020.present == 1) {
        out.i002_020.present = 1;
        out.i002_020.raw = in.i034_020.raw;
        out.i002_020.azimuth = -1.0; // outside [0, 360): the encoder takes the raw sector
    }
    if (in.i034_030.present == 1) {
        out.i002_030.present = 1;
        out.i002_030.raw = in.i034_030.raw;
    }
    out.valid = 1;
    return out;
}

ast_cat001_t ast_datarecord_convert_048_001(ast_cat048_t in)
{
    ast_cat001_t out;
    std::memset(&out, 0, sizeof out);
    if (in.valid != 1)
        return out;
    if (in.i048_010.present == 1)
        out.i001_010 = in.i048_010;
    if (in.i048_020.present == 1)
        out.i001_020 = descriptor_of(in);
    if (in.i048_040.present == 1) {
        out.i001_040.present = 1;
        out.i001_040.rho = in.i048_040.rho;
        out.i001_040.theta = in.i048_040.theta;
    }
    if (in.i048_042.present == 1) {
        // 1/128 NM to 1/64 NM, toward zero.
        out.i001_042.present = 1;
        out.i001_042.x_raw = in.i048_042.x_raw / 2;
        out.i001_042.y_raw = in.i048_042.y_raw / 2;
    }
    if (in.i048_070.present == 1) {
        out.i001_070.present = 1;
        out.i001_070.code = in.i048_070.code;
        out.i001_070.not_validated = in.i048_070.not_validated;
        out.i001_070.garbled = in.i048_070.garbled;
        out.i001_070.smoothed = in.i048_070.smoothed;
    }
    if (in.i048_090.present == 1) {
        out.i001_090.present = 1;
        out.i001_090.value = in.i048_090.value;
        out.i001_090.validated = in.i048_090.validated;
        out.i001_090.garbled = in.i048_090.garbled;
    }
    if (in.i048_140.present == 1) {
        // The truncated time is the time of day modulo 512 s.
        out.i001_141.present = 1;
        out.i001_141.raw = in.i048_140.raw & 0xFFFF;
    }
    if (in.i048_161.present == 1) {
        out.i001_161.present = 1;
        out.i001_161.track_number = in.i048_161.track_number;
    }
    if (in.i048_170.present == 1)
        out.i001_170 = status_of(in);
    if (in.i048_200.present == 1) {
        out.i001_200.present = 1;
        out.i001_200.raw_ground_speed = in.i048_200.raw_ground_speed;
        out.i001_200.raw_heading = in.i048_200.raw_heading;
    }
    out.valid = 1;
    return out;
}

} // extern "C"
