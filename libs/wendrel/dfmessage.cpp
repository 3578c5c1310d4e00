#include "dfmessage.h"
#include "wendrel.h"

#include <array>

namespace velmara::modes {

namespace {

const std::string& tagOf(DFMessage::DownlinkFormat format)
{
    static const std::string dfMessage = "DFMessage";
    static const std::string df17 = "DF17Message";
    static const std::string df18 = "DF18Message";
    static const std::string df19 = "DF19Message";
    switch (format) {
    case DFMessage::DF17:
        return df17;
    case DFMessage::DF18:
        return df18;
    case DFMessage::DF19:
        return df19;
    default:
        return dfMessage;
    }
}

// The parity of a squitter is sent as it is (interrogator code 0), so the PI bits
// must equal the parity computed over the data bits.
bool checkSquitterParity(const DFMessage& message, ModeSMessageFieldPI& pi)
{
    if (pi.setInterrogatorId(0) == message.calculatedParity())
        return true;
    Log::log(Log::Info, tagOf(message.downlinkFormat()), "Parity check failed.");
    return false;
}

// Out of line, so that the check every format makes first stays small enough
// to be inlined into it.
[[gnu::noinline, gnu::cold]] void logFormatMismatch()
{
    Log::log(Log::Info, tagOf(DFMessage::DF0), "DF format mismatch.");
}

// The length and the first byte's format, checked by every format first; a
// plain function, so that each format has it inline.
[[gnu::always_inline]] inline bool formatMatches(const DFMessage& message)
{
    const std::string& bytes = message.data();
    if (bytes.size() < message.size())
        return false;
    // The first five bits are the format; codes from 24 on are Comm-D (first bits 1 1).
    const auto first = static_cast<unsigned char>(bytes[0]);
    const unsigned code = first < 0xC0 ? first >> 3 : 24;
    if (code == message.downlinkFormat())
        return true;
    logFormatMismatch();
    return false;
}

// Every field is decoded, whatever the others give; the message needs them all.
template <typename... Results>
bool allDecoded(Results... results)
{
    return (results & ...);
}

} // namespace

DFMessage::DFMessage(DownlinkFormat format) : ModeSMessage(Downlink), _downlinkFormat(format) {}

const std::string& DFMessage::downlinkFormatName(DownlinkFormat format)
{
    static const std::array<std::string, 25> names = [] {
        std::array<std::string, 25> texts;
        for (unsigned i = 0; i < texts.size(); ++i)
            texts[i] = "DF-" + std::to_string(i);
        return texts;
    }();
    return names[format < 24 ? static_cast<unsigned>(format) : 24u];
}

std::string DFMessage::description() const
{
    return "Mode-S " + downlinkFormatName() + " Message";
}

bool DFMessage::decodeImpl()
{
    return formatMatches(*this);
}

// --- Replies whose address is hidden in the parity (AP) ---------------------
//
// Surveillance and Comm-B replies do not send the address in the clear: the
// transponder XORs it into the parity. XORing the parity computed here gives the
// address back; a damaged reply gives a wrong one, which only the frame
// decoder's book of confirmed addresses can catch.

std::vector<const ModeSMessageField*> DF0Message::fields() const
{
    return {&_fieldVS, &_fieldAC, &_fieldAP};
}

std::string DF0Message::description() const
{
    return "VS: " + _fieldVS.description() + "; AC: " + _fieldAC.description();
}

bool DF0Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldVS.decode(bytes, 5), _fieldAC.decode(bytes, 19),
                               _fieldAP.decode(bytes, 32));
    setIcaoAddress(_fieldAP.setParity(calculatedParity()));
    return ok;
}

std::vector<const ModeSMessageField*> DF4Message::fields() const
{
    return {&_fieldFS, &_fieldAC, &_fieldAP};
}

std::string DF4Message::description() const
{
    return "FS: " + _fieldFS.description() + "; AC: " + _fieldAC.description();
}

bool DF4Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldFS.decode(bytes, 5), _fieldAC.decode(bytes, 19),
                               _fieldAP.decode(bytes, 32));
    setIcaoAddress(_fieldAP.setParity(calculatedParity()));
    return ok;
}

std::vector<const ModeSMessageField*> DF5Message::fields() const
{
    return {&_fieldFS, &_fieldID, &_fieldAP};
}

std::string DF5Message::description() const
{
    return "FS: " + _fieldFS.description() + "; ID: " + _fieldID.description();
}

bool DF5Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldFS.decode(bytes, 5), _fieldID.decode(bytes, 19),
                               _fieldAP.decode(bytes, 32));
    setIcaoAddress(_fieldAP.setParity(calculatedParity()));
    return ok;
}

std::vector<const ModeSMessageField*> DF16Message::fields() const
{
    return {&_fieldVS, &_fieldAC, &_fieldMV, &_fieldAP};
}

std::string DF16Message::description() const
{
    return "VS: " + _fieldVS.description() + "; AC: " + _fieldAC.description();
}

bool DF16Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldVS.decode(bytes, 5), _fieldAC.decode(bytes, 19),
                               _fieldMV.decode(bytes, 32), _fieldAP.decode(bytes, 88));
    setIcaoAddress(_fieldAP.setParity(calculatedParity()));
    return ok;
}

std::vector<const ModeSMessageField*> DF20Message::fields() const
{
    return {&_fieldFS, &_fieldAC, &_fieldMB, &_fieldAP};
}

std::string DF20Message::description() const
{
    return "FS: " + _fieldFS.description() + "; AC: " + _fieldAC.description();
}

bool DF20Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldFS.decode(bytes, 5), _fieldAC.decode(bytes, 19),
                               _fieldMB.decode(bytes, 32), _fieldAP.decode(bytes, 88));
    setIcaoAddress(_fieldAP.setParity(calculatedParity()));
    return ok;
}

std::vector<const ModeSMessageField*> DF21Message::fields() const
{
    return {&_fieldFS, &_fieldID, &_fieldMB, &_fieldAP};
}

std::string DF21Message::description() const
{
    return "FS: " + _fieldFS.description() + "; ID: " + _fieldID.description();
}

bool DF21Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldFS.decode(bytes, 5), _fieldID.decode(bytes, 19),
                               _fieldMB.decode(bytes, 32), _fieldAP.decode(bytes, 88));
    setIcaoAddress(_fieldAP.setParity(calculatedParity()));
    return ok;
}

// --- All-call reply ---------------------------------------------------------
//
// DF11 sends the address in the clear and XORs the code of the interrogator it
// answers into the parity; the parity computed here uncovers that code. Whether
// it is plausible is judged by the frame decoder.

std::vector<const ModeSMessageField*> DF11Message::fields() const
{
    return {&_fieldCA, &_fieldAA, &_fieldPI};
}

std::string DF11Message::description() const
{
    return "CA: " + _fieldCA.description() + "; AA: " + _fieldAA.description() +
           "; PI: " + _fieldPI.description();
}

bool DF11Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldCA.decode(bytes, 5), _fieldAA.decode(bytes, 8),
                               _fieldPI.decode(bytes, 32));
    _fieldPI.setParity(calculatedParity());
    setIcaoAddress(_fieldAA.icaoAddress());
    return ok;
}

// --- Extended squitters -----------------------------------------------------
//
// Squitters are spontaneous, answer no interrogator and send the parity as it
// is: the address in AA is trusted only when the parity matches.

std::vector<const ModeSMessageField*> DF17Message::fields() const
{
    return {&_fieldCA, &_fieldAA, &_fieldME, &_fieldPI};
}

std::string DF17Message::description() const
{
    return "CA: " + _fieldCA.description() + "; AA: " + _fieldAA.description() +
           "; ME: " + _fieldME.description();
}

bool DF17Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldCA.decode(bytes, 5), _fieldAA.decode(bytes, 8),
                               _fieldME.decode(bytes, 32), _fieldPI.decode(bytes, 88));
    if (!checkSquitterParity(*this, _fieldPI))
        return false;
    setIcaoAddress(_fieldAA.icaoAddress());
    return ok;
}

std::vector<const ModeSMessageField*> DF18Message::fields() const
{
    return {&_fieldCF, &_fieldAA, &_fieldME, &_fieldPI};
}

std::string DF18Message::description() const
{
    return "CF: " + _fieldCF.description() + "; AA: " + _fieldAA.description() +
           "; ME: " + _fieldME.description();
}

bool DF18Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool ok = allDecoded(_fieldCF.decode(bytes, 5), _fieldAA.decode(bytes, 8),
                               _fieldME.decode(bytes, 32), _fieldPI.decode(bytes, 88));
    if (!checkSquitterParity(*this, _fieldPI))
        return false;
    setIcaoAddress(_fieldAA.icaoAddress());
    return ok;
}

std::vector<const ModeSMessageField*> DF19Message::fields() const
{
    if (_fieldAF.valid() && _fieldAF.code() == 0)
        return {&_fieldAF, &_fieldAA, &_fieldME, &_fieldPI};
    return {&_fieldAF};
}

std::string DF19Message::description() const
{
    return "AF: " + _fieldAF.description() + "; AA: " + _fieldAA.description() +
           "; ME: " + _fieldME.description();
}

bool DF19Message::decodeImpl()
{
    if (!formatMatches(*this))
        return false;
    const std::string& bytes = data();
    const bool af = _fieldAF.decode(bytes, 5);
    if (_fieldAF.code() != 0) {
        Log::log(Log::Info, tagOf(DF19), "AF = %u, reserved for military applications.",
                 unsigned{_fieldAF.code()});
        return af;
    }
    const bool ok = allDecoded(_fieldAA.decode(bytes, 8), _fieldME.decode(bytes, 32),
                               _fieldPI.decode(bytes, 88));
    if (!checkSquitterParity(*this, _fieldPI))
        return false;
    setIcaoAddress(_fieldAA.icaoAddress());
    return ok;
}

} // namespace velmara::modes
