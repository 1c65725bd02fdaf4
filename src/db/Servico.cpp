/*
 * Runs backup, restore, sweep and validation in the Firebird engine itself. The first three go
 * through executar(), which attaches to the service manager, starts the action its caller
 * described and reads the output until the service stops. Validation attaches to the database
 * instead and asks that attachment for its counts. copiaConsistente() chains a backup, a restore
 * and a test connection. The small structs own the engine's objects for a scope, and engine errors
 * leave as DbError through falhar().
 */
#include "db/Servico.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <functional>
#include <thread>

using namespace Firebird;

namespace tavrin::db {

namespace {

IMaster* master()
{
    return fb_get_master_interface();
}

// Formats the engine's status as text after the name of the action; a message longer than the
// buffer is cut.
[[noreturn]] void falhar(const FbException& e, const QString& acao)
{
    char buf[4096];
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    throw DbError(acao + QStringLiteral(": ") + QString::fromUtf8(buf).trimmed());
}

// A status that throws FbException, disposed of at the end of its scope.
struct Status : ThrowStatusWrapper {
    Status() : ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
    // A copy would dispose of the same status twice.
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
};

// The engine's dispatcher, released at the end of its scope.
struct Provedor {
    IProvider* p = master()->getDispatcher();
    ~Provedor() { p->release(); }
    Provedor() = default;
    // A copy would release the same dispatcher twice.
    Provedor(const Provedor&) = delete;
    Provedor& operator=(const Provedor&) = delete;
    IProvider* operator->() const { return p; }
};

// Owns a parameter block being filled; `tipo` says which kind. The buffer it hands out belongs to
// it, so it must outlive the call that receives that buffer.
struct Builder {
    IXpbBuilder* b;
    explicit Builder(ThrowStatusWrapper* st, unsigned tipo)
        : b(master()->getUtilInterface()->getXpbBuilder(st, tipo, nullptr, 0))
    {}
    ~Builder() { b->dispose(); }
    IXpbBuilder* operator->() const { return b; }
};

// Runs one service action to its end, reading (and dropping) its output so
// that the call returns only when the engine finished.
void executar(const QString& servidor, const std::function<void(ThrowStatusWrapper*, IXpbBuilder*)>& acao,
              const QString& descricao)
{
    Status st;
    // Declared outside the try so that the handler can release it; null means there is nothing to
    // release.
    IService* svc = nullptr;
    try {
        Builder spb(&st, IXpbBuilder::SPB_ATTACH);
        // Tells the engine that the names are UTF-8, which is how the paths are converted here.
        spb->insertTag(&st, isc_spb_utf8_filename);
        spb->insertString(&st, isc_spb_user_name, Database::defaultUser().toUtf8().constData());
        spb->insertString(&st, isc_spb_password, Database::defaultPassword().toUtf8().constData());
        // A blank server means the local service manager; "srv" gives "srv:service_mgr".
        const QString nome = servidor.trimmed().isEmpty() ? QStringLiteral("service_mgr")
                                                          : servidor.trimmed() + QStringLiteral(":service_mgr");
        Provedor prov;
        svc =
            prov->attachServiceManager(&st, nome.toUtf8().constData(), spb->getBufferLength(&st), spb->getBuffer(&st));

        Builder inicio(&st, IXpbBuilder::SPB_START);
        acao(&st, inicio.b);
        // Returns once the service is started, not once the work is done, hence the loop below.
        svc->start(&st, inicio->getBufferLength(&st), inicio->getBuffer(&st));

        const unsigned char pedido[] = {isc_info_svc_line};
        const unsigned char pedidoFim[] = {isc_info_svc_running};
        unsigned char resposta[4096];
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta);
            if (resposta[0] == isc_info_svc_line) {
                // The length takes two bytes, low one first: 44 and 1 mean 44 + 256 = 300. A line
                // with text is dropped and the next is asked for without waiting.
                const unsigned tamanho = static_cast<unsigned>(resposta[1]) | (static_cast<unsigned>(resposta[2]) << 8);
                if (tamanho > 0)
                    continue;
            }
            // No line now. The output can run dry before the engine is done
            // (the backup file still being written): until the service says
            // it has stopped, wait and read on. Only polling whether it runs
            // would leave its later lines unread, and an engine whose output
            // buffer is full waits for its reader forever.
            svc->query(&st, 0, nullptr, sizeof pedidoFim, pedidoFim, sizeof resposta, resposta);
            // The flag is a four-byte number after the item code; zero means that the service has
            // stopped.
            if (resposta[0] != isc_info_svc_running || isc_portable_integer(resposta + 1, 4) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        svc->detach(&st);
        // detach() already gave the service up, so a later release would be one too many.
        svc = nullptr;
    } catch (const FbException& e) {
        // Release is used on this path because it needs no status and cannot throw a second error.
        if (svc)
            svc->release();
        falhar(e, descricao);
    }
}

} // namespace

// The engine opens both files, so the two paths must be valid on the server's machine.
void backupServico(const QString& servidor, const QString& banco, const QString& arquivoBackup)
{
    executar(
        servidor,
        [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
            b->insertTag(st, isc_action_svc_backup);
            b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
            b->insertString(st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
            // Asks for progress lines, which are the output executar() reads and drops.
            b->insertTag(st, isc_spb_verbose);
        },
        QStringLiteral("backup de ") + banco);
}

void restoreServico(const QString& servidor, const QString& arquivoBackup, const QString& banco)
{
    executar(
        servidor,
        [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
            b->insertTag(st, isc_action_svc_restore);
            b->insertString(st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
            b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
            // Creates the database and fails if the file exists; nothing is replaced.
            b->insertInt(st, isc_spb_options, isc_spb_res_create);
            b->insertTag(st, isc_spb_verbose);
        },
        QStringLiteral("restauração de ") + banco);
}

QString rotuloTipoValidacao(TipoValidacao tipo)
{
    // There is no default, so a compiler can warn when a new kind lacks its label; a value outside
    // the enum gives an empty text.
    switch (tipo) {
    case TipoValidacao::Banco:
        return QStringLiteral("páginas do banco");
    case TipoValidacao::Registros:
        return QStringLiteral("registros");
    case TipoValidacao::Blob:
        return QStringLiteral("páginas de blob");
    case TipoValidacao::Dados:
        return QStringLiteral("páginas de dados");
    case TipoValidacao::Indice:
        return QStringLiteral("páginas de índice");
    case TipoValidacao::Ponteiros:
        return QStringLiteral("páginas de ponteiros");
    case TipoValidacao::Transacoes:
        return QStringLiteral("páginas de transações");
    case TipoValidacao::Inventario:
        return QStringLiteral("páginas de inventário");
    }
    return {};
}

qint64 ResultadoValidacao::erros() const
{
    qint64 n = 0;
    for (const ContagemValidacao& c : porTipo)
        n += c.erros;
    return n;
}

qint64 ResultadoValidacao::avisos() const
{
    qint64 n = 0;
    for (const ContagemValidacao& c : porTipo)
        n += c.avisos;
    return n;
}

// True when errors were found and all are of this kind: 3 index errors alone answer true for
// Indice, but one record error beside them makes it false. No errors at all is false, and warnings
// do not matter.
bool ResultadoValidacao::errosSoDe(TipoValidacao tipo) const
{
    qint64 doTipo = 0;
    for (const ContagemValidacao& c : porTipo)
        if (c.tipo == tipo)
            doTipo += c.erros;
    return doTipo > 0 && doTipo == erros();
}

ResultadoValidacao validacaoCompleta(const QString& servidor, const QString& banco)
{
    // The engine counts what it found on the attachment that validated, per
    // kind: the errors and the warnings of each kind are separate items.
    using T = TipoValidacao;
    struct Item {
        unsigned char codigo;
        TipoValidacao tipo;
        bool erro;
    };
    // Used twice: to build the request, and to find the kind and severity for each code in the
    // reply.
    static const Item itens[] = {
        {isc_info_page_errors, T::Banco, true},       {fb_info_page_warns, T::Banco, false},
        {isc_info_record_errors, T::Registros, true}, {fb_info_record_warns, T::Registros, false},
        {isc_info_bpage_errors, T::Blob, true},       {fb_info_bpage_warns, T::Blob, false},
        {isc_info_dpage_errors, T::Dados, true},      {fb_info_dpage_warns, T::Dados, false},
        {isc_info_ipage_errors, T::Indice, true},     {fb_info_ipage_warns, T::Indice, false},
        {isc_info_ppage_errors, T::Ponteiros, true},  {fb_info_ppage_warns, T::Ponteiros, false},
        {isc_info_tpage_errors, T::Transacoes, true}, {fb_info_tpage_warns, T::Transacoes, false},
        {fb_info_pip_errors, T::Inventario, true},    {fb_info_pip_warns, T::Inventario, false},
    };
    const QString descricao = QStringLiteral("validação de ") + banco;
    Status st;
    IAttachment* att = nullptr;
    ResultadoValidacao r;
    try {
        // What gfix -validate -full -no_update does: the validation runs
        // while the attachment is made, with the file to itself, and repairs
        // nothing (a damaged page is never written back over).
        Builder dpb(&st, IXpbBuilder::DPB);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_user_name, Database::defaultUser().toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, Database::defaultPassword().toUtf8().constData());
        dpb->insertInt(&st, isc_dpb_verify, isc_dpb_pages | isc_dpb_records | isc_dpb_no_update);
        Provedor prov;
        // The attach itself validates, so it lasts as long as the validation. The counts belong to
        // this attachment and must be read before it is detached.
        att = prov->attachDatabase(&st, Database::connectionText(servidor, banco).toUtf8().constData(),
                                   dpb->getBufferLength(&st), dpb->getBuffer(&st));
        unsigned char pedido[std::size(itens) + 1];
        for (std::size_t i = 0; i < std::size(itens); ++i)
            pedido[i] = itens[i].codigo;
        pedido[std::size(itens)] = isc_info_end;
        unsigned char resposta[1024];
        att->getInfo(&st, sizeof pedido, pedido, sizeof resposta, resposta);
        att->detach(&st);
        att = nullptr;

        // Each item is a code byte, a two-byte length and the number. With length 4 and the bytes
        // 2, 0, 0, 0 the count is 2, and p moves on by 7.
        for (const unsigned char* p = resposta; p < resposta + sizeof resposta - 3 && *p != isc_info_end;) {
            const unsigned char codigo = *p;
            const auto tamanho = static_cast<short>(isc_portable_integer(p + 1, 2));
            // The length is checked before the number is read, so nothing is taken from beyond the
            // buffer. As a short, a length with its top bit set turns negative and is refused as
            // well.
            if (codigo == isc_info_truncated || tamanho < 0 || p + 3 + tamanho > resposta + sizeof resposta)
                throw DbError(descricao + QStringLiteral(": resposta incompleta do Firebird"));
            // An item the engine does not know comes back as isc_info_error: nothing counted.
            const qint64 quantidade = codigo == isc_info_error ? 0 : isc_portable_integer(p + 3, tamanho);
            p += 3 + tamanho;
            const auto item = std::find_if(std::begin(itens), std::end(itens),
                                           [codigo](const Item& i) { return i.codigo == codigo; });
            // Kinds with a zero count get no entry, so an empty porTipo means that nothing was
            // found.
            if (item == std::end(itens) || quantidade == 0)
                continue;
            auto c = std::find_if(r.porTipo.begin(), r.porTipo.end(),
                                  [&](const ContagemValidacao& x) { return x.tipo == item->tipo; });
            if (c == r.porTipo.end())
                c = r.porTipo.insert(r.porTipo.end(), ContagemValidacao{item->tipo});
            (item->erro ? c->erros : c->avisos) += quantidade;
        }
    } catch (const FbException& e) {
        if (att)
            att->release();
        falhar(e, descricao);
    }
    // Entries were added in the order of the reply; sorting gives callers the order of the enum.
    std::sort(r.porTipo.begin(), r.porTipo.end(),
              [](const ContagemValidacao& a, const ContagemValidacao& b) { return a.tipo < b.tipo; });
    return r;
}

// A sweep clears out old record versions no transaction needs any more. It is a repair action with
// the sweep option alone, so it does not validate. No progress lines are requested, so executar()
// mostly waits for the service to stop.
void sweepServico(const QString& servidor, const QString& banco)
{
    executar(
        servidor,
        [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
            b->insertTag(st, isc_action_svc_repair);
            b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
            b->insertInt(st, isc_spb_options, isc_spb_rpr_sweep_db);
        },
        QStringLiteral("sweep de ") + banco);
}

// Copies through a backup because the backup reads in one snapshot, so the result is consistent
// even while others write. `destino` must name the same file for this program, which tests and
// deletes it, and for the server, which creates it.
void copiaConsistente(const QString& servidor, const QString& banco, const QString& destino)
{
    // Never over a file of someone else's: the caller clears its own leftovers.
    if (QFile::exists(destino))
        throw DbError(QStringLiteral("a cópia já existe: ") + destino);
    const QString fbk = destino + QStringLiteral(".fbk");
    // The intermediate file is this function's own ("x.fdb" uses "x.fdb.fbk"), so one left by an
    // interrupted run may go.
    QFile::remove(fbk);
    try {
        backupServico(servidor, banco, fbk);
        restoreServico(servidor, fbk, destino);
        // The copy must open: a restore cut short leaves a file that does not.
        Database teste;
        teste.connect(Database::connectionText(servidor, destino));
        teste.disconnect();
    } catch (...) {
        QFile::remove(fbk);
        // Deleting is allowed here because the test at the top found no such file: whatever is
        // there now came from this restore.
        QFile::remove(destino);
        throw;
    }
    // After a success the backup has served its purpose and just the copy stays.
    QFile::remove(fbk);
}

} // namespace tavrin::db
