/*
 * Keeps alerts and the on/off state of the safety functions in step with CAT004 records. Each
 * record of a block is decoded into one reused member and sent to a handler by its message type.
 * Alert messages find their alert by identifier, refresh or restart it, store the track numbers
 * and then have link() tie it to tracks in the track store. Alive messages change the function
 * states, which are signalled when they differ from what was known. A record that lacks an item
 * its handler needs is dropped with a debug line.
 */
#include "alertprocessor.h"

#include "logfilter.h"

#include <QDebug>

namespace {

// The number is padded to three digits, so type 7 ends in "(007)".
QString typeText(uint32_t type)
{
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromLatin1(ast_snet_message_type_get_id(type)))
        .arg(type, 3, 10, QLatin1Char('0'));
}

} // namespace

AlertProcessor::AlertProcessor(QSharedPointer<TrackManager> trackManager,
                               QSharedPointer<AlertManager> alertManager, QObject* parent)
    : QObject(parent), m_trackManager(std::move(trackManager)),
      m_alertManager(std::move(alertManager))
{
}

void AlertProcessor::procAsterixBlock(const ast_datablock_t* block)
{
    if (block == nullptr || !block->valid || block->category != 4)
        return;
    // The count is held to the library's limit, so that the loop stays within the record array
    // whatever the block claims.
    const uint64_t count = std::min<uint64_t>(block->record_count, AST_MAX_RECORDS_PER_BLOCK);
    for (uint64_t i = 0; i < count; ++i) {
        // The reference points into m_record, which the next record overwrites, so handlers must
        // copy what they want to keep.
        const ast_cat004_t& r = *ast_datarecord_004_disassemble_into(&block->records[i], &m_record);
        if (!r.valid || !r.i004_000.present)
            continue;
        switch (r.i004_000.message_type) {
        case 1:
            alive(r);
            break;
        case 4:
            singleTrackAlert(r, Alert::Msaw, "MSAW");
            break;
        case 5:
            singleTrackAlert(r, Alert::Apw, "APW");
            break;
        case 7:
            stca(r);
            break;
        case 17:
            endOfConflict(r);
            break;
        default:
            // The level is tested first so that a stream full of such messages costs no string
            // building while debug output is hidden.
            if (logLevelShown(LogLevel::Debug))
                emit message(LogLevel::Debug, QStringLiteral("Unsupported CAT004 message type: ") +
                                                  typeText(r.i004_000.message_type));
        }
    }
}

void AlertProcessor::reset()
{
    for (auto it = m_functionStatus.cbegin(); it != m_functionStatus.cend(); ++it)
        if (it.value())
            emit alertStatusChanged(Alert::Type(it.key()), false);
    // With the entries gone, the next alive message signals each function it reports again, even
    // one that is off.
    m_functionStatus.clear();
}

void AlertProcessor::setFunctionStatus(Alert::Type type, bool status)
{
    // A function never reported differs from one reported off: the first "off" still emits, and a
    // repeat of it does not.
    const auto it = m_functionStatus.constFind(type);
    if (it != m_functionStatus.cend() && it.value() == status)
        return;
    // Stored before the signal, so a directly connected slot that asks functionStatus() gets the
    // new state.
    m_functionStatus.insert(type, status);
    emit alertStatusChanged(type, status);
}

void AlertProcessor::alive(const ast_cat004_t& r)
{
    const ast_dataitem_004_060_t& functions = r.i004_060;
    if (!functions.present) {
        qDebug() << "CAT004 ALIVE message: Invalid staus.";
        return;
    }
    // Functions the message does not list keep their last state, since just the listed entries are
    // visited.
    const uint64_t count = std::min<uint64_t>(functions.function_count, AST_004_MAX_FUNCTIONS);
    for (uint64_t i = 0; i < count; ++i) {
        const bool on = functions.status[i] != 0;
        // The numbers match the alert message types: 4 MSAW, 5 APW and 7 STCA.
        switch (functions.types[i]) {
        case 4:
            setFunctionStatus(Alert::Msaw, on);
            break;
        case 5:
            setFunctionStatus(Alert::Apw, on);
            break;
        case 7:
            setFunctionStatus(Alert::Stca, on);
            break;
        default:
            // An unsupported function is worth a message just when it is on.
            if (on && logLevelShown(LogLevel::Debug))
                emit message(LogLevel::Debug, QStringLiteral("Unsupported CAT004 status: ") +
                                                  typeText(uint32_t(functions.types[i])));
        }
    }
}

void AlertProcessor::link(const QSharedPointer<Alert>& alert, bool first, uint number,
                          bool numberChanged)
{
    // The old track must not keep showing an alert that now names another one.
    if (numberChanged) {
        if (first)
            m_alertManager->linkTrack1(alert, {});
        else
            m_alertManager->linkTrack2(alert, {});
    }
    // An existing link is kept without a lookup. While the link is empty, each further message for
    // the alert tries again, so a track that enters the store after its alert still gets linked.
    if (!(first ? alert->track1() : alert->track2()).isNull())
        return;
    const QSharedPointer<Track> track = m_trackManager->trackByTrackNumber(int(number));
    if (track.isNull())
        return;
    if (first)
        m_alertManager->linkTrack1(alert, track);
    else
        m_alertManager->linkTrack2(alert, track);
}

// Handles MSAW and APW, which name one track. The alert identifier and the track number are both
// required, and both are checked before any alert is touched.
void AlertProcessor::singleTrackAlert(const ast_cat004_t& r, Alert::Type type, const char* name)
{
    if (!r.i004_040.present) {
        qDebug().noquote() << QStringLiteral("CAT004 %1 message: Invalid alert id.").arg(name);
        return;
    }
    if (!r.i004_030.present) {
        qDebug().noquote() << QStringLiteral("CAT004 %1 message: Invalid track number.").arg(name);
        return;
    }
    const uint number = r.i004_030.track_number;
    const QSharedPointer<Alert> alert = m_alertManager->alertForId(int(r.i004_040.alert_id));
    bool changed = false;
    // The same identifier with the same type is a refresh: status and number are updated and the
    // link survives unless the number differs.
    if (alert->isActive() && alert->type() == type) {
        alert->setStatus(Alert::Active);
        // Compared before setTrack1Number below, which would otherwise hide the change from
        // link().
        if (alert->track1Number() != number) {
            qDebug().noquote()
                << QStringLiteral("CAT004 %1 message: Track number changed").arg(name)
                << alert->track1Number() << "=>" << number;
            changed = true;
        }
    } else {
        // A new alert, or one of another kind under the same identifier: it
        // starts afresh and is linked anew.
        changed = true;
        alert->reset();
        alert->setType(type);
        alert->setStatus(Alert::Active);
    }
    alert->setTrack1Number(number);
    link(alert, true, number, changed);
    // The code is written when the message carries one; a refresh without it leaves the earlier
    // code in place.
    if (r.i004_170.present && r.i004_170.mode_3a_present) {
        alert->setTrack1Mode3A(int(r.i004_170.mode_3a));
        alert->setTrack1Mode3AValid(true);
    }
    // The name field is at most 8 characters and may fill them without a terminating zero, hence
    // the bounded length.
    if (type == Alert::Apw && r.i004_100.present && r.i004_100.area_name_present)
        alert->setObjectName(
            QString::fromLatin1(r.i004_100.area_name, int(qstrnlen(r.i004_100.area_name, 8))));
}

void AlertProcessor::stca(const ast_cat004_t& r)
{
    // Picks the first missing item in this order, so one message is logged even if several are
    // absent.
    const char* missing = !r.i004_040.present   ? "CAT004 STCA message: Invalid alert id."
                          : !r.i004_030.present ? "CAT004 STCA message: Invalid track 1 number."
                          : !r.i004_035.present ? "CAT004 STCA message: Invalid track 2 number."
                                                : nullptr;
    if (missing != nullptr) {
        qDebug() << missing;
        return;
    }
    const uint number1 = r.i004_030.track_number;
    const uint number2 = r.i004_035.track_number;
    const QSharedPointer<Alert> alert = m_alertManager->alertForId(int(r.i004_040.alert_id));
    // True by default, so that a new or restarted alert drops both links; a refresh replaces them
    // with real comparisons.
    bool changed1 = true;
    bool changed2 = true;
    if (alert->isActive() && alert->type() == Alert::Stca) {
        alert->setStatus(Alert::Active);
        // The sides are judged apart: if an alert on tracks 101 and 102 now names 101 and 205, the
        // first link stays and the second is dropped and looked up again.
        changed1 = alert->track1Number() != number1;
        changed2 = alert->track2Number() != number2;
        if (changed1)
            qDebug().noquote() << "CAT004 STCA message: Track 1 number changed"
                               << alert->track1Number() << "=>" << number1;
        if (changed2)
            qDebug().noquote() << "CAT004 STCA message: Track 2 number changed"
                               << alert->track2Number() << "=>" << number2;
    } else {
        alert->reset();
        alert->setType(Alert::Stca);
        alert->setStatus(Alert::Active);
    }
    alert->setTrack1Number(number1);
    alert->setTrack2Number(number2);
    link(alert, true, number1, changed1);
    link(alert, false, number2, changed2);
    if (r.i004_170.present && r.i004_170.mode_3a_present) {
        alert->setTrack1Mode3A(int(r.i004_170.mode_3a));
        alert->setTrack1Mode3AValid(true);
    }
    if (r.i004_171.present && r.i004_171.mode_3a_present) {
        alert->setTrack2Mode3A(int(r.i004_171.mode_3a));
        alert->setTrack2Mode3AValid(true);
    }
}

void AlertProcessor::endOfConflict(const ast_cat004_t& r)
{
    if (!r.i004_040.present) {
        qDebug() << "CAT004 EOC message: Invalid alert id.";
        return;
    }
    // Looks up without asking for a new alert: an end for an unknown identifier changes nothing.
    const QSharedPointer<Alert> alert = m_alertManager->findAlert(int(r.i004_040.alert_id));
    if (!alert.isNull())
        alert->setStatus(Alert::End);
}
