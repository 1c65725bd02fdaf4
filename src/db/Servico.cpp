#include "db/Servico.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QFile>

#include <chrono>
#include <functional>
#include <thread>

using namespace Firebird;

namespace tavrin::db {

namespace {

IMaster* master()
{
    return fb_get_master_interface();
}

[[noreturn]] void falhar(const FbException& e, const QString& acao)
{
    char buf[4096];
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    throw DbError(acao + QStringLiteral(": ") + QString::fromUtf8(buf).trimmed());
}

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
              const QString& descricao, QStringList* saida = nullptr)
{
    ThrowStatusWrapper st(master()->getStatus());
    struct Fim {
        ThrowStatusWrapper& s;
        ~Fim() { s.dispose(); }
    } fim{st};
    IService* svc = nullptr;
    try {
        Builder spb(&st, IXpbBuilder::SPB_ATTACH);
        spb->insertTag(&st, isc_spb_utf8_filename);
        spb->insertString(&st, isc_spb_user_name, Database::defaultUser().toUtf8().constData());
        spb->insertString(&st, isc_spb_password, Database::defaultPassword().toUtf8().constData());
        const QString nome = servidor.trimmed().isEmpty() ? QStringLiteral("service_mgr")
                                                          : servidor.trimmed() + QStringLiteral(":service_mgr");
        IProvider* prov = master()->getDispatcher();
        struct Rel {
            IProvider* p;
            ~Rel() { p->release(); }
        } rel{prov};
        svc =
            prov->attachServiceManager(&st, nome.toUtf8().constData(), spb->getBufferLength(&st), spb->getBuffer(&st));

        Builder inicio(&st, IXpbBuilder::SPB_START);
        acao(&st, inicio.b);
        svc->start(&st, inicio->getBufferLength(&st), inicio->getBuffer(&st));

        const unsigned char pedido[] = {isc_info_svc_line};
        const unsigned char pedidoFim[] = {isc_info_svc_running};
        unsigned char resposta[4096];
        for (;;) {
            svc->query(&st, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta);
            if (resposta[0] == isc_info_svc_line) {
                const unsigned tamanho = static_cast<unsigned>(resposta[1]) | (static_cast<unsigned>(resposta[2]) << 8);
                if (tamanho > 0) {
                    if (saida)
                        *saida << QString::fromUtf8(reinterpret_cast<const char*>(resposta + 3), int(tamanho));
                    continue;
                }
            }
            // No line now. The output can run dry before the engine is done
            // (the backup file still being written): until the service says
            // it has stopped, wait and read on. Only polling whether it runs
            // would leave its later lines unread, and an engine whose output
            // buffer is full waits for its reader forever.
            svc->query(&st, 0, nullptr, sizeof pedidoFim, pedidoFim, sizeof resposta, resposta);
            if (resposta[0] != isc_info_svc_running || isc_portable_integer(resposta + 1, 4) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        svc->detach(&st);
        svc = nullptr;
    } catch (const FbException& e) {
        if (svc)
            svc->release();
        falhar(e, descricao);
    }
}

} // namespace

void backupServico(const QString& servidor, const QString& banco, const QString& arquivoBackup)
{
    executar(
        servidor,
        [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
            b->insertTag(st, isc_action_svc_backup);
            b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
            b->insertString(st, isc_spb_bkp_file, arquivoBackup.toUtf8().constData());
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
            b->insertInt(st, isc_spb_options, isc_spb_res_create);
            b->insertTag(st, isc_spb_verbose);
        },
        QStringLiteral("restauração de ") + banco);
}

QStringList validacaoCompleta(const QString& servidor, const QString& banco)
{
    QStringList saida;
    executar(
        servidor,
        [&](ThrowStatusWrapper* st, IXpbBuilder* b) {
            b->insertTag(st, isc_action_svc_repair);
            b->insertString(st, isc_spb_dbname, banco.toUtf8().constData());
            b->insertInt(st, isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
        },
        QStringLiteral("validação de ") + banco, &saida);
    saida.removeAll(QString());
    return saida;
}

void copiaConsistente(const QString& servidor, const QString& banco, const QString& destino)
{
    // Never over a file of someone else's: the caller clears its own leftovers.
    if (QFile::exists(destino))
        throw DbError(QStringLiteral("a cópia já existe: ") + destino);
    const QString fbk = destino + QStringLiteral(".fbk");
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
        QFile::remove(destino);
        throw;
    }
    QFile::remove(fbk);
}

} // namespace tavrin::db
