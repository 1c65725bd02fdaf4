/*
 * Writes the accounting exports to a folder the operator picks, as CSV directly or by launching
 * the outside XBRL generator. The writing itself is done by callbacks in one process-wide
 * registry, and a missing file writer turns into an ordinary failure result. The MSC paths run in
 * a fixed order: template check, folder, journal rebuild and validation, then output, so a refusal
 * at one step leaves the later ones untouched. LabPI goes from the folder straight to its writer.
 * The CSV outputs pass through one routine that hides whether the file goes directly to the folder
 * or by way of the profile.
 */
#include "execution/ArquivosExternos.h"

#include "core/ConfigFiles.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "execution/TravaPlanoContas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tavrin {

namespace {

const QString kSqlCodigoMunicipio = QStringLiteral(R"(select CODMUNICIPIO from TBEMPRESA where UND_GESTORA = :ug)");

// The non-empty lines of a written text file.
int linhasDoArquivo(const QString& arquivo)
{
    // Blank lines are left out of the count, and a file that cannot be opened counts as 0.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    while (!f.atEnd())
        if (!f.readLine().trimmed().isEmpty())
            ++n;
    return n;
}

// A failure's message followed by what stopped it, when known.
QString comMotivo(const QString& mensagem, const QString& motivo)
{
    return motivo.isEmpty() ? mensagem : mensagem + u'\r' + motivo;
}

} // namespace

// The registry is a function-local static, built on the first call, so whoever fills it need not
// worry about initialization order. Callers get a reference to the same object, and a callback set
// later is seen by the next call.
EscritoresContabeis& escritoresContabeis()
{
    static EscritoresContabeis e;
    return e;
}

ArquivosExternos::ArquivosExternos(db::Database& banco, ContextoRotinas c, QString caminhoGeracao)
    : pastaPerfil(QDir::homePath() + QStringLiteral("/Documents")),
      banco_(banco),
      c_(std::move(c)),
      caminho_(std::move(caminhoGeracao))
{}

// A folder given at construction skips the dialog. One chosen in the dialog is not stored in
// caminho_, so the next export asks again.
std::optional<QString> ArquivosExternos::pastaGeracao()
{
    QString pasta = caminho_;
    if (pasta.isEmpty()) {
        // A cancelled dialog leaves the folder empty and the item ends.
        const auto escolhida =
            ui().chooseFolder(kTituloPastaGeracao, c_.terminalService ? QStringLiteral("\\\\TSCLIENT\\") : QString());
        pasta = escolhida.value_or(QString());
    }
    // Callers append a slash and the file name themselves, so one trailing separator is dropped:
    // "D:/msc/" becomes "D:/msc".
    if (pasta.endsWith(u'\\') || pasta.endsWith(u'/'))
        pasta.chop(1);
    if (pasta.isEmpty()) {
        ui().error(kMsgCaminhoInvalido);
        return std::nullopt;
    }
    if (!QFileInfo(pasta).isDir()) {
        ui().error(kMsgLocalInvalido);
        return std::nullopt;
    }
    return pasta;
}

// Validation runs whether or not the rebuild was asked for or succeeded, and its result alone is
// the answer. How the rebuild went is kept apart in diarioAnterior_, which is reset first so that
// an earlier run's outcome does not carry over.
ResultadoEscritor ArquivosExternos::atualizarLancamentos()
{
    diarioAnterior_ = false;
    if (ui().confirmSN(kCaptionSistema, kPerguntaAtualizarLancamentos, QStringLiteral("N"))) {
        // Written by the callback under the lock and read after it returns. It stays false when
        // the callback never ran, which is why executada is tested as well.
        bool recusada = false;
        const bool executada = executarComPlanoContasTravado(banco_, kMsgSemPermissaoLancamentos, [&recusada] {
            const EscritoresContabeis& e = escritoresContabeis();
            const auto& gerar =
                e.GerarLancamentosContabeisMSC ? e.GerarLancamentosContabeisMSC : e.GerarLancamentosContabeis;
            const QString erros = gerar ? gerar() : QString();
            recusada = e.GeracaoRecusada && e.GeracaoRecusada(erros);
            if (!erros.isEmpty())
                ui().warning(erros, kCaptionSistema);
        });
        // The page goes on with the journal as it was: its file must say so.
        diarioAnterior_ = !executada || recusada;
    }
    // An unset validator yields a default result, whose ok is false, so the MSC stops here.
    const auto& validar = escritoresContabeis().ValidarInformacoesComplementaresMSC;
    const ResultadoEscritor validacao = validar ? validar() : ResultadoEscritor();
    if (!validacao.ok)
        ui().error(kMsgErroValidacaoMsc);
    return validacao;
}

// In terminal-service mode the writer gets a path in the profile and the copy follows only if it
// succeeded. A failed copy is reported here but still answers true, because the file was written
// and remains in the profile.
ResultadoEscritor ArquivosExternos::escrever(const QString& pasta, const QString& nome,
                                             const std::function<ResultadoEscritor(const QString&)>& escritor)
{
    if (!escritor)
        return false;
    if (!c_.terminalService)
        return escritor(pasta + u'/' + nome);
    QDir().mkpath(pastaPerfil);
    const QString local = pastaPerfil + u'/' + nome;
    if (ResultadoEscritor r = escritor(local); !r.ok)
        return r;
    if (const auto falhas = transferirParaCliente({local}, pasta); !falhas.empty())
        ui().error(kMsgErroTransferencia + falhas.front().motivo);
    return true;
}

std::vector<FalhaTransferencia> transferirParaCliente(const QStringList& arquivos, const QString& destino)
{
    std::vector<FalhaTransferencia> falhas;
    for (const QString& local : arquivos) {
        const QString alvo = destino + u'/' + QFileInfo(local).fileName();
        // QFile::copy does not overwrite, so a file of the same name must go first.
        QFile::remove(alvo);
        QFile copia(local);
        if (!copia.copy(alvo)) {
            falhas.push_back({local, copia.errorString()});
            continue;
        }
        // Only the files written here leave the profile: the operator's
        // other files there are not ours.
        QFile::remove(local);
    }
    return falhas;
}

// True means stop, with the message already shown. An unset callback counts as having no
// objection.
bool ArquivosExternos::semLeiauteMsc()
{
    const auto& motivo = escritoresContabeis().MotivoSemLeiauteMSC;
    const QString porque = motivo ? motivo() : QString();
    if (porque.isEmpty())
        return false;
    ui().error(comMotivo(kMsgErroMsc, porque));
    return true;
}

bool ArquivosExternos::gerarMscCsv()
{
    if (semLeiauteMsc())
        return false;
    ui().info(kMsgMscAgregada);
    const auto pasta = pastaGeracao();
    if (!pasta)
        return false;
    // Outside December tipo stays empty and no question is asked. Only "2" changes the file name
    // below: competência 122024 gives SiconfiMSC_Encerramento_122024.csv, while 032024 gives
    // SiconfiMSC_032024.csv.
    QString tipo;
    if (c_.mes() == QStringLiteral("12"))
        tipo = ui().inputUntil(kCaptionSistema,
                               QStringLiteral("Informe o tipo da MSC a ser gerada:\r1 - Mensal (") + c_.competencia +
                                   QStringLiteral(")\r2 - Encerramento (Balanço)"),
                               QString(), [](const QString& s) { return s.trimmed() == u"1" || s.trimmed() == u"2"; })
                   .trimmed();
    if (const ResultadoEscritor validacao = atualizarLancamentos(); !validacao.ok) {
        // A file from columns the template does not allow would be refused.
        ui().error(comMotivo(kMsgErroMsc, validacao.motivo));
        return false;
    }
    const QString nome = (tipo == u"2" ? QStringLiteral("SiconfiMSC_Encerramento_") : QStringLiteral("SiconfiMSC_")) +
                         c_.competencia + QStringLiteral(".csv");
    const auto& gerar = escritoresContabeis().GerarMSCCsv;
    bool semMovimento = false;
    // The lambda is built only when a writer is set. Wrapping an unset one would give a non-empty
    // function, get past the check in escrever and throw when called.
    const ResultadoEscritor r =
        escrever(*pasta, nome,
                 gerar ? std::function<ResultadoEscritor(const QString&)>([&](const QString& arquivo) {
                     ResultadoEscritor escrito = gerar(arquivo, kCodigosPoderesMsc, tipo);
                     // Its two header lines alone: nothing to send.
                     if (!escrito.ok || linhasDoArquivo(arquivo) > 2)
                         return escrito;
                     QFile::remove(arquivo);
                     // The flag separates an empty month from an error, while the failed result
                     // keeps escrever from copying the file just removed.
                     semMovimento = true;
                     return ResultadoEscritor{false, {}};
                 })
                       : std::function<ResultadoEscritor(const QString&)>());
    if (semMovimento) {
        // Competência is MMAAAA, so 032024 is shown as 03/2024.
        ui().info(kMsgMscSemMovimento.arg(c_.competencia.left(2) + u'/' + c_.competencia.mid(2, 4)));
        return false;
    }
    if (r.ok)
        ui().info(diarioAnterior_ ? kMsgMscConcluida + u'\r' + kMsgMscDiarioAnterior : kMsgMscConcluida);
    else
        ui().error(comMotivo(kMsgErroMsc, r.motivo));
    return r.ok;
}

bool ArquivosExternos::gerarLabPI()
{
    const auto pasta = pastaGeracao();
    if (!pasta)
        return false;
    // No rebuild or validation comes before this one. An unset writer is passed on as it is, and
    // escrever answers failure without a reason.
    const ResultadoEscritor r =
        escrever(*pasta, QStringLiteral("LabPI_Contabil_") + c_.competencia + QStringLiteral(".csv"),
                 escritoresContabeis().GerarArquivoLabPI);
    if (r.ok)
        ui().info(kMsgLabPIConcluida);
    else
        ui().error(comMotivo(kMsgErroLabPI, r.motivo));
    return r.ok;
}

QStringList ArquivosExternos::argumentosXbrl(const QString& pasta, const QString& entidade,
                                             const QString& usuario) const
{
    // Apart from the first, the values carry no names, so their order matters and the empty string
    // must stay to keep the later ones in place. pastaPrograma is joined without a separator and
    // must therefore end with one.
    return {QStringLiteral("--xbrl"),
            usuario,
            QString(),
            ctx().CaminhoBancoExercicio,
            configuracao(QStringLiteral("XBRL/Porta"), QStringLiteral("3050")),
            entidade,
            c_.competencia,
            QStringLiteral("msc"),
            c_.pastaPrograma + QStringLiteral("XBRL_Siconfi/Models/modelMSC.xml"),
            pasta + QStringLiteral("/XBRLSiconfiMSC_") + c_.competencia,
            kCodigosPoderesMsc};
}

bool ArquivosExternos::gerarMscXbrl()
{
    if (semLeiauteMsc())
        return false;
    ui().info(kMsgMscAgregada);
    const auto pasta = pastaGeracao();
    if (!pasta)
        return false;
    // The entity is the municipality's code followed by EX: 1234567 gives 1234567EX.
    const QString entidade =
        banco_.value(kSqlCodigoMunicipio, {{"ug", c_.unidadeGestora}}).asString() + QStringLiteral("EX");
    // The validation failure has already been shown by the call itself.
    if (!atualizarLancamentos().ok)
        return false;
    // The generator reads the year database as its administrator unless the
    // installation sets up a user of its own (read rights suffice); either
    // password goes in its environment, never on its command line.
    const QString usuario = configuracao(QStringLiteral("XBRL/Usuario"), db::Database::defaultUser());
    const QString senha = configuracaoSecreta(QStringLiteral("XBRL/Senha"), db::Database::defaultPassword());
    if (usuario.isEmpty() || senha.isEmpty()) {
        ui().error(kMsgXbrlSemCredencial);
        return false;
    }
    // Starts from a copy of the current environment because setProcessEnvironment replaces the
    // child's whole environment, and the generator would otherwise lose variables such as the
    // system path.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(kVariavelUsuarioXbrl, usuario);
    ambiente.insert(kVariavelSenhaXbrl, senha);
    QProcess gerador;
    gerador.setProgram(c_.pastaPrograma + QStringLiteral("XBRL_Siconfi/GeradorXBRLSiconf/GeradorXBRLSiconf.exe"));
    gerador.setArguments(argumentosXbrl(*pasta, entidade, usuario));
    gerador.setProcessEnvironment(ambiente);
    // The generator runs on its own after this returns. True means only that it was launched, not
    // that its output exists.
    return gerador.startDetached();
}

} // namespace tavrin
