#include "shell/Backup.h"

#include "core/ArquivosDados.h"
#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Servico.h"
#include "shell/ConferenciaBanco.h"
#include "shell/TravasControle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QThread>
#include <QUuid>

#include <filesystem>
#include <limits>
#include <system_error>
#include <zip.h>

namespace tavrin {

namespace {

const QString kSqlSituacaoBackup = QStringLiteral(R"(select SITUACAO_BK from TBNOTAS)");

QString textoErroZip(int codigo)
{
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    const QString t = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

struct ZipLeitura {
    zip_t* z = nullptr;
    explicit ZipLeitura(const QString& caminho)
    {
        int erro = 0;
        z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
        if (!z)
            throw ErroArquivoZip(QStringLiteral("Não foi possível abrir o arquivo ") + QFileInfo(caminho).fileName() +
                                 QStringLiteral(": ") + textoErroZip(erro));
    }
    ~ZipLeitura() { zip_discard(z); }
    QStringList nomes() const
    {
        QStringList out;
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i)
            out << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS));
        return out;
    }
    // Writes entry `indice` into `destino` (a new file, of the year's data).
    void extrair(zip_int64_t indice, const QString& destino, TipoArquivoDados tipo) const
    {
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(indice), 0);
        if (!f)
            throw ErroArquivoZip(QStringLiteral("Não foi possível ler a entrada ") + nomes().value(int(indice)));
        QFile saida(destino);
        if (!abrirArquivoDados(saida, QIODevice::WriteOnly | QIODevice::Truncate, tipo)) {
            zip_fclose(f);
            throw ErroArquivoZip(QStringLiteral("Não foi possível gravar ") + destino);
        }
        char buf[65536];
        zip_int64_t lidos;
        bool ok = true;
        while ((lidos = zip_fread(f, buf, sizeof buf)) > 0)
            ok = ok && saida.write(buf, lidos) == lidos;
        zip_fclose(f);
        saida.close();
        if (lidos < 0 || !ok) {
            QFile::remove(destino);
            throw ErroArquivoZip(QStringLiteral("Não foi possível extrair ") + nomes().value(int(indice)));
        }
    }
    // The entry holding the year database (the last of that name), or -1.
    int indiceBanco() const
    {
        const QStringList n = nomes();
        int indice = -1;
        for (int i = 0; i < n.size(); ++i)
            if (QFileInfo(QString(n.at(i)).replace(u'\\', u'/'))
                    .fileName()
                    .compare(kArquivoBancoAno, Qt::CaseInsensitive) == 0)
                indice = i;
        return indice;
    }
    // What entry `indice` unpacks to, as its header says (0 when unknown).
    qint64 tamanho(int indice) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return 0;
        return qint64(std::min<zip_uint64_t>(st.size, std::numeric_limits<qint64>::max()));
    }
    // Every entry must stay inside the target folder.
    void conferirEntradas() const
    {
        for (const QString& nome : nomes())
            if (const QString motivo = EntradaInsegura(nome); !motivo.isEmpty())
                throw ErroArquivoZip(motivo);
    }
};

void removerSeExiste(const QString& arquivo)
{
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw ErroArquivoZip(QStringLiteral("Não foi possível remover ") + arquivo);
}

// A consistent copy of the live year database in PastaExercicio/Temp, made
// anew each time: a copy left by an earlier run is removed first, never
// archived in place of today's data.
QString copiaTemporaria(const QString& arquivoBanco)
{
    const QString temp = ctx().PastaExercicio + QStringLiteral("Temp/");
    // The engine writes the copy with its own mode: the folder keeps others out meanwhile.
    criarPastaDados(temp);
    const QString copia = temp + kArquivoBancoAno;
    removerSeExiste(copia);
    db::copiaConsistente(ctx().ServidorBanco, arquivoBanco, copia);
    protegerArquivoDados(copia, TipoArquivoDados::Banco);
    return copia;
}

// The temporary files the zip library writes an archive into ("NAME.zip."
// and six characters) and renames when it is complete. One that nobody has
// written for a while was left by a stopped backup; a recent one may be
// another workstation's backup at work and is left alone.
void removerTemporariosZip(const QString& pasta)
{
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
    const QDir d(pasta);
    for (const QFileInfo& f : d.entryInfoList({QStringLiteral("*.zip.??????")}, QDir::Files))
        if (f.lastModified().toUTC() < limite)
            QFile::remove(f.absoluteFilePath());
}

std::filesystem::path caminhoFs(const QString& arquivo)
{
    return std::filesystem::path(QFile::encodeName(arquivo).toStdString());
}

// Puts `origem` in the place of `destino` in one step: `destino` is the old
// file or the new one at every moment, never missing.
void colocarNoLugar(const QString& origem, const QString& destino)
{
    if (!renomearPorCima(origem, destino))
        throw ErroArquivoZip(QStringLiteral("Não foi possível substituir o banco de dados atual."));
}

// A second name for `arquivo`, so that the file survives being replaced by a rename.
void guardarCom(const QString& arquivo, const QString& outroNome)
{
    if (!guardarComOutroNome(arquivo, outroNome))
        throw ErroArquivoZip(QStringLiteral("Não foi possível guardar o banco de dados atual."));
}

// The safety or batch backup of the local database; true when the archive exists.
bool backupLocal(const QString& arquivoBanco, const QString& arquivoZip)
{
    QString copia;
    bool ok = false;
    try {
        QDir().mkpath(QFileInfo(arquivoZip).absolutePath());
        removerTemporariosZip(QFileInfo(arquivoZip).absolutePath());
        copia = copiaTemporaria(arquivoBanco);
        ok = CompactarArquivo(copia, arquivoZip);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!copia.isEmpty())
        QFile::remove(copia);
    return ok && QFile::exists(arquivoZip);
}

QStringList argumentosScript(const QString& arquivoBanco, const QString& arquivoZip)
{
    const ContextoTrabalho& c = ctx();
    return {arquivoBanco,
            arquivoZip,
            c.PastaExercicio + QStringLiteral("Temp/"),
            kArquivoBancoAno,
            c.CaminhoBancoExercicio,
            QStringLiteral("TBNOTAS")};
}

// The server backup: SITUACAO_BK must be idle, or left by a program that no
// longer exists (it is set to 1, "running", before the script starts, with
// this connection as its holder); the script is started and SITUACAO_BK read
// up to 21 times, one wait after each read that is neither 2 nor 3.
// SITUACAO_BK goes back to 0 whatever the outcome.
ResultadoBackup backupServidor(db::Database& banco, const QString& arquivoBanco, const QString& arquivoZip,
                               const AmbienteBackup& amb, bool* esgotado)
{
    if (esgotado)
        *esgotado = false;
    // Claimed in one statement, so two workstations that both find it idle
    // cannot both start the script: the second finds it taken.
    if (!tomarTravaControle(banco, kTravaBackupServidor))
        return ResultadoBackup::OutroEmAndamento;
    ResultadoBackup r = ResultadoBackup::Falha;
    try {
        if (amb.iniciarScript(ScriptBackupServidor(), argumentosScript(arquivoBanco, arquivoZip))) {
            for (int i = 0; i < kLeiturasBackupServidor; ++i) {
                const auto s = banco.value(kSqlSituacaoBackup).asInteger();
                if (s == 2)
                    break;
                if (s == 3) {
                    r = ResultadoBackup::Realizado;
                    break;
                }
                amb.esperar(1000);
                if (i == kLeiturasBackupServidor - 1 && esgotado)
                    *esgotado = true;
            }
        }
    } catch (...) {
        soltarTravaControle(banco, kTravaBackupServidor);
        throw;
    }
    soltarTravaControle(banco, kTravaBackupServidor);
    return r;
}

} // namespace

QString EntradaInsegura(const QString& nome)
{
    const QString n = QString(nome).replace(u'\\', u'/');
    const QString motivo = QStringLiteral("O arquivo de backup contém uma entrada fora da pasta de destino: ") + nome;
    if (n.isEmpty() || n.startsWith(u'/') || (n.size() > 1 && n.at(1) == u':'))
        return motivo;
    for (const QString& parte : n.split(u'/'))
        if (parte == QStringLiteral(".."))
            return motivo;
    return {};
}

QString nomeBackupAutomatico(const QString& idUnidade, const QString& ano, const QString& marca,
                             const QDateTime& momento)
{
    return QStringLiteral("VUSK") + idUnidade + u'-' + ano + u'-' + marca + QStringLiteral("_Gerado_no_Dia_") +
           momento.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("_as_") +
           momento.toString(QStringLiteral("HH.mm.ss")) + QStringLiteral("-GeradoPeloSistema.zip");
}

bool CompactarArquivo(const QString& arquivo, const QString& arquivoZip)
{
    // Written under a name of the zip library's own temporary kind (swept
    // alike when a stopped backup leaves it), made first with the mode of
    // the year's data, which the library keeps; renamed once complete.
    const QString parcial = arquivoZip + u'.' + QUuid::createUuid().toString(QUuid::Id128).left(6);
    if (!prepararArquivoDados(parcial))
        return false;
    const auto falhou = [&](zip_t* z) {
        if (z)
            zip_discard(z);
        QFile::remove(parcial);
        return false;
    };
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(parcial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return falhou(nullptr);
    if (QFileInfo::exists(arquivo)) {
        zip_source_t* fonte = zip_source_file(z, QFile::encodeName(arquivo).constData(), 0, -1);
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        const zip_int64_t i =
            fonte ? zip_file_add(z, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (fonte)
                zip_source_free(fonte);
            return falhou(z);
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z) != 0)
        return falhou(z);
    // An archive of nothing is no file at all, as the library leaves it.
    if (!QFileInfo::exists(parcial)) {
        QFile::remove(arquivoZip);
        return true;
    }
    std::error_code e;
    std::filesystem::rename(caminhoFs(parcial), caminhoFs(arquivoZip), e);
    if (e)
        return falhou(nullptr);
    return true;
}

QStringList EntradasZip(const QString& arquivoZip)
{
    return ZipLeitura(arquivoZip).nomes();
}

bool DescompactarArquivo(const QString& arquivoZip, const QString& pasta)
{
    ZipLeitura z(arquivoZip);
    z.conferirEntradas();
    const QStringList nomes = z.nomes();
    const QString base = comBarraFinal(pasta);
    for (int i = 0; i < nomes.size(); ++i) {
        const QString destino = base + QString(nomes.at(i)).replace(u'\\', u'/');
        if (destino.endsWith(u'/')) {
            QDir().mkpath(destino);
            continue;
        }
        QDir().mkpath(QFileInfo(destino).absolutePath());
        const bool banco = QFileInfo(destino).suffix().compare(QStringLiteral("FDB"), Qt::CaseInsensitive) == 0;
        z.extrair(i, destino, banco ? TipoArquivoDados::Banco : TipoArquivoDados::Copia);
    }
    return true;
}

AmbienteBackup::AmbienteBackup()
    : iniciarScript([](const QString& programa, const QStringList& argumentos) {
          return QProcess::startDetached(programa, argumentos);
      }),
      esperar([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }),
      progresso([](int) {}),
      aposPasso([](PassoRestauracao) {}),
      espacoLivre([](const QString& pasta) { return QStorageInfo(pasta).bytesAvailable(); }),
      tempoConferencia(kTempoConferenciaPadrao),
      programaConferencia(ProgramaConferencia())
{}

QString ScriptBackupServidor()
{
    return ctx().caminhoPrograma(configuracao(QStringLiteral("Backup/Script"), QStringLiteral("ExecutarBackup.sh")));
}

ResultadoBackup RealizarBackup(db::Database& banco, const QString& arquivoZip, const QString& arquivoBanco,
                               const AmbienteBackup& ambiente)
{
    try {
        if (ctx().TerminalService)
            return backupServidor(banco, arquivoBanco, arquivoZip, ambiente, nullptr);
        return backupLocal(arquivoBanco, arquivoZip) ? ResultadoBackup::Realizado : ResultadoBackup::Falha;
    } catch (const std::exception&) {
        return ResultadoBackup::Falha;
    }
}

bool RecolocarBancoInterrompido(const QString& pastaExercicio)
{
    const QString banco = comBarraFinal(pastaExercicio) + kArquivoBancoAno;
    const QString anterior = banco + QStringLiteral(".anterior");
    if (QFileInfo::exists(banco) || !QFileInfo::exists(anterior))
        return false;
    if (!QFile::rename(anterior, banco))
        return false;
    // The archive's copy never got its place: it is left over.
    QFile::remove(banco + QStringLiteral(".restaurando"));
    return true;
}

void RemoverSobrasRestauracao(const QString& pastaExercicio)
{
    const QString banco = comBarraFinal(pastaExercicio) + kArquivoBancoAno;
    for (const char* sufixo : {".anterior", ".restaurando"})
        QFile::remove(banco + QLatin1String(sufixo));
    QFile::remove(comBarraFinal(pastaExercicio) + kArquivoNovoExercicio);
}

bool ConfirmarBackupOperacao(ResultadoBackup resultado)
{
    switch (resultado) {
    case ResultadoBackup::OutroEmAndamento:
        ui().warning(kMsgOutroBackup, kCaptionSistema);
        return false;
    case ResultadoBackup::Falha:
        ui().warning(kMsgFalhaBackup, kCaptionSistema);
        return ui().question(kCaptionSistema, kMsgIniciarProcedimento);
    case ResultadoBackup::Realizado:
        return true;
    }
    return false;
}

// ---- The backup window ----

ProcessoBackup::ProcessoBackup(db::Database& banco, const QDateTime& agora, AmbienteBackup ambiente)
    : banco_(banco), amb_(std::move(ambiente))
{
    const ContextoTrabalho& c = ctx();
    pasta_ = pastaBackup(c.PastaPrograma, lerConfigServidor(QStringLiteral("ipServidor.ini")), c.IdUnidadeTrabalho);
    momento_ = agora;
    arquivo_ = pasta_ + nomeArquivo(c.IdUnidadeTrabalho, c.CompetenciaAtual, agora);
    banco_arquivo_ = c.PastaExercicio + kArquivoBancoAno;
}

QString ProcessoBackup::nomeArquivo(const QString& idUnidade, const QString& competencia, const QDateTime& momento)
{
    return QStringLiteral("VUSK") + idUnidade + u'-' + competencia.mid(2, 4) + QStringLiteral("-Gerado_no_Dia_") +
           momento.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("_as_") +
           momento.toString(QStringLiteral("HH.mm.ss")) + QStringLiteral(".zip");
}

QString ProcessoBackup::pastaBackup(const QString& programa, const QString& servidor, const QString& idUnidade)
{
    const QString sub = QStringLiteral("Backup/VUSK") + idUnidade + u'/';
    const QString s = servidor.trimmed();
    // The program folder of a server installation is reached through the
    // server's share named after its drive letter ("D:/Tavrin/" on server
    // S is "//S/D/Tavrin/"). A folder without a drive letter is used as is.
    const bool temUnidade = programa.size() > 2 && programa.at(1) == u':' && programa.at(0).isLetter();
    if (!s.isEmpty() && s.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0 && temUnidade)
        return QStringLiteral("//") + s + u'/' + programa.at(0) + comBarraFinal(programa.mid(2)) + sub;
    return comBarraFinal(programa) + sub;
}

QString ProcessoBackup::nomeLivre(const QString& base, const QString& sufixo)
{
    if (!QFileInfo::exists(base + sufixo))
        return base + sufixo;
    const bool zip = base.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
    const QString raiz = zip ? base.left(base.size() - 4) : base;
    const QString ext = zip ? base.right(4) : QString();
    for (int n = 2;; ++n) {
        const QString nome = raiz + u'_' + QString::number(n) + ext + sufixo;
        if (!QFileInfo::exists(nome))
            return nome;
    }
}

bool ProcessoBackup::origemArquivo(const QString& nome, QString* unidade, QString* ano)
{
    static const QRegularExpression re(QStringLiteral("^VUSK([0-9]+)-([0-9]{4})-"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(nome);
    if (!m.hasMatch())
        return false;
    if (unidade)
        *unidade = m.captured(1);
    if (ano)
        *ano = m.captured(2);
    return true;
}

QStringList ProcessoBackup::arquivos() const
{
    QDir d(pasta_);
    QStringList out;
    for (const QFileInfo& f : d.entryInfoList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name))
        out << f.fileName();
    return out;
}

bool ProcessoBackup::escolherOpcao(int opcao)
{
    if (opcao == 1 && ctx().NivelAcesso != 1) {
        ui().message(kCaptionSistema, kMsgSemPermissao, MsgIcon::Error);
        return false;
    }
    opcao_ = opcao;
    return true;
}

bool ProcessoBackup::restauracaoDisponivel() const
{
    return opcao_ == 1 && ctx().NivelAcesso == 1 && !ctx().TerminalService;
}

bool ProcessoBackup::criarBackup()
{
    amb_.progresso(0);
    bool ok = false;
    try {
        ok = ctx().TerminalService ? criarServidor() : criarLocal();
    } catch (const std::exception&) {
        ui().error(kMsgErroBackup);
        ok = false;
    }
    amb_.progresso(0);
    return ok;
}

bool ProcessoBackup::criarServidor()
{
    bool esgotado = false;
    const ResultadoBackup r = backupServidor(banco_, banco_arquivo_, arquivo_, amb_, &esgotado);
    switch (r) {
    case ResultadoBackup::OutroEmAndamento:
        ui().warning(kMsgOutroBackup, kCaptionSistema);
        return false;
    case ResultadoBackup::Realizado:
        ui().info(kMsgBackupRealizado);
        return true;
    case ResultadoBackup::Falha:
        ui().error(esgotado ? kMsgTempoBackup : kMsgErroBackup);
        return false;
    }
    return false;
}

bool ProcessoBackup::criarLocal()
{
    QDir().mkpath(pasta_);
    removerTemporariosZip(pasta_);
    amb_.progresso(20);
    const QString copia = copiaTemporaria(banco_arquivo_);
    amb_.progresso(50);
    // A second backup in the same window gets a name of its own.
    const QString destino = nomeLivre(arquivo_);
    const bool compactou = CompactarArquivo(copia, destino);
    amb_.progresso(60);
    amb_.progresso(90);
    QFile::remove(copia);
    amb_.progresso(100);
    const bool ok = compactou && QFile::exists(destino);
    if (ok)
        ultimo_backup_ = destino;
    if (ok)
        ui().info(kMsgBackupRealizado);
    else
        ui().error(kMsgErroBackup);
    return ok;
}

// The exercise of the database in place, as its control row says: after a
// restore of another exercise's archive it is not the session's. The
// session's when the row cannot be read.
QString ProcessoBackup::exercicioNoLugar() const
{
    const QString sessao = ctx().CompetenciaAtual.mid(2, 4);
    try {
        const QString aa = banco_.value(QStringLiteral("select first 1 AA from TBNOTAS")).asString().trimmed();
        static const QRegularExpression ano(QStringLiteral("^[0-9]{4}$"));
        return ano.match(aa).hasMatch() ? aa : sessao;
    } catch (const std::exception&) {
        return sessao;
    }
}

bool ProcessoBackup::backupDeSeguranca()
{
    // Named for the exercise it holds, so that restoring it later into
    // another exercise is asked about as any such archive is; never over
    // the safety archive of an earlier restore: it may hold the only copy
    // of the year this restore is meant to give back.
    const QString base =
        pasta_ + nomeArquivo(ctx().IdUnidadeTrabalho, QStringLiteral("01") + exercicioNoLugar(), momento_);
    const QString seguranca = nomeLivre(base, kSufixoBackupRestauracao);
    if (backupLocal(banco_arquivo_, seguranca)) {
        ultima_seguranca_ = seguranca;
        return true;
    }
    ui().warning(kMsgFalhaBackupAutomatico, kCaptionSistema);
    return ui().question(kCaptionSistema, kMsgIniciarProcedimento);
}

// An archive of another unit or exercise would put that year's data in
// place of the session's: the operator is asked, and No changes nothing.
bool ProcessoBackup::confirmarOrigem(const QString& escolhido)
{
    QString unidade, ano;
    if (!origemArquivo(escolhido, &unidade, &ano))
        return true;
    const ContextoTrabalho& c = ctx();
    const QString anoSessao = c.CompetenciaAtual.mid(2, 4);
    if (unidade == c.IdUnidadeTrabalho && ano == anoSessao)
        return true;
    return ui().questionDefaultNo(
        kCaptionConfirmaRestauracao,
        kMsgBackupOutroExercicio.arg(escolhido, unidade, ano, c.IdUnidadeTrabalho, anoSessao));
}

// What a restore writes, and where: the safety archive (no larger than the
// database it holds) in the backup folder; in the year folder, first the
// copy that archive is made from (the current database again), then the
// archive's database extracted. Folders on one disk add up.
bool ProcessoBackup::haEspacoParaRestaurar(const QString& arquivoZip)
{
    qint64 extraido = 0;
    try {
        ZipLeitura z(arquivoZip);
        if (const int i = z.indiceBanco(); i >= 0)
            extraido = z.tamanho(i);
    } catch (const ErroArquivoZip&) {
        return true; // the restore itself says what is wrong with the archive
    }
    const qint64 atual = QFileInfo(banco_arquivo_).size();
    struct Necessidade {
        QString pasta;
        qint64 bytes;
    };
    std::vector<Necessidade> necessidades{{pasta_, atual}, {ctx().PastaExercicio, std::max(atual, extraido)}};
    if (QStorageInfo(pasta_).rootPath() == QStorageInfo(ctx().PastaExercicio).rootPath() &&
        QStorageInfo(pasta_).device() == QStorageInfo(ctx().PastaExercicio).device())
        necessidades = {{ctx().PastaExercicio, atual + std::max(atual, extraido)}};
    constexpr qint64 kMB = 1024 * 1024;
    for (const Necessidade& n : necessidades) {
        const qint64 livre = amb_.espacoLivre(n.pasta);
        if (livre >= n.bytes)
            continue;
        ui().error(kMsgEspacoRestauracao.arg((n.bytes + kMB - 1) / kMB)
                       .arg(QDir::toNativeSeparators(n.pasta))
                       .arg(std::max<qint64>(livre, 0) / kMB));
        return false;
    }
    return true;
}

bool ProcessoBackup::restaurar(const QString& escolhido)
{
    if (!restauracaoDisponivel()) {
        ui().message(kCaptionSistema, kMsgSemPermissao, MsgIcon::Error);
        return false;
    }
    ui().warning(kMsgAvisoRestauracao, kCaptionAvisoRestauracao);
    if (!ui().question(kCaptionConfirmaRestauracao, kMsgConfirmaRestauracao))
        return false;
    // Only a name listed from the folder: never a path of the operator's.
    if (escolhido.isEmpty() || !arquivos().contains(escolhido)) {
        ui().warning(kMsgEscolhaArquivo, kCaptionSistema);
        return false;
    }
    if (!confirmarOrigem(escolhido) || !haEspacoParaRestaurar(pasta_ + escolhido) || !backupDeSeguranca())
        return false;
    try {
        restaurarArquivo(pasta_ + escolhido);
    } catch (const ErroArquivoZip& e) {
        ui().error(kMsgErroRestauracao + QStringLiteral("\r") + e.motivo());
        amb_.progresso(0);
        return false;
    } catch (const std::exception&) {
        ui().error(kMsgErroRestauracao);
        amb_.progresso(0);
        return false;
    }
    for (int p : {20, 40, 60, 80, 100})
        amb_.progresso(p);
    ui().info(kMsgRestauracaoRealizada);
    amb_.progresso(0);
    return true;
}

void ProcessoBackup::restaurarArquivo(const QString& arquivoZip)
{
    const ContextoTrabalho& c = ctx();
    ZipLeitura z(arquivoZip);
    z.conferirEntradas();
    const int indice = z.indiceBanco();
    if (indice < 0)
        throw ErroArquivoZip(QStringLiteral("O arquivo de backup não contém o banco de dados ") + kArquivoBancoAno);

    // The archive's database goes beside the current one first and is
    // checked there by a process of its own: the program never attaches to
    // it before it passed, since a damaged file can bring the engine down.
    const QString novo = c.PastaExercicio + kArquivoBancoAno + QStringLiteral(".restaurando");
    const QString anterior = c.PastaExercicio + kArquivoBancoAno + QStringLiteral(".anterior");
    const QString nomeArquivo = QFileInfo(arquivoZip).fileName();
    removerSeExiste(novo);
    try {
        z.extrair(indice, novo, TipoArquivoDados::Banco);
    } catch (const ErroArquivoZip&) {
        throw ErroArquivoZip(kMsgBackupDanificado.arg(nomeArquivo));
    }
    amb_.aposPasso(PassoRestauracao::Extraido);
    if (const ResultadoConferencia r = ConferirEmOutroProcesso(novo, amb_.tempoConferencia, amb_.programaConferencia);
        !r.sao()) {
        QFile::remove(novo);
        throw ErroArquivoZip(r.estado == ResultadoConferencia::Estado::Danificado
                                 ? kMsgBackupDanificado.arg(nomeArquivo)
                                 : kMsgBackupNaoConferido.arg(nomeArquivo, r.motivo));
    }
    amb_.aposPasso(PassoRestauracao::Conferido);

    // The current file keeps a second name until the new one is in use, and
    // the new one takes its place in one rename: whenever the restore
    // stops, DBKVEL.FDB is the old database or the new one.
    const QString conexao = c.CaminhoBancoExercicio.isEmpty() ? banco_.connection() : c.CaminhoBancoExercicio;
    banco_.disconnect();
    amb_.aposPasso(PassoRestauracao::Desconectado);
    const auto voltar = [&] {
        banco_.disconnect();
        if (QFileInfo::exists(anterior))
            colocarNoLugar(anterior, banco_arquivo_);
        QFile::remove(novo);
        banco_.connect(conexao);
    };
    try {
        removerSeExiste(anterior);
        guardarCom(banco_arquivo_, anterior);
    } catch (const std::exception&) {
        QFile::remove(anterior);
        QFile::remove(novo);
        banco_.connect(conexao);
        throw;
    }
    amb_.aposPasso(PassoRestauracao::AnteriorGuardado);
    try {
        colocarNoLugar(novo, banco_arquivo_);
    } catch (const std::exception&) {
        voltar();
        throw;
    }
    amb_.aposPasso(PassoRestauracao::Trocado);
    try {
        banco_.connect(conexao);
        banco_.value(QStringLiteral("select count(*) from TBNOTAS"));
    } catch (const std::exception&) {
        voltar();
        throw;
    }
    amb_.aposPasso(PassoRestauracao::Reconectado);
    QFile::remove(anterior);
    amb_.aposPasso(PassoRestauracao::Concluida);
}

} // namespace tavrin
