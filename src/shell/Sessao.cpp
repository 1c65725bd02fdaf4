#include "shell/Sessao.h"
#include "shell/UnidadesAno.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/TamanhoBanco.h"
#include "shell/Backup.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/ConferenciaBanco.h"
#include "shell/RegrasCompetencia.h"
#include "shell/Estados.h"
#include "shell/GruposTrabalho.h"
#include "shell/versoes/ExecucaoPassos.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <QRegularExpression>

namespace tavrin {

namespace {

bool anoValido(const QString& ano)
{
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    return quatroDigitos.match(ano).hasMatch();
}

} // namespace

QString ArquivoBancoUnidade(const UnidadeTrabalho& u, const QString& ano)
{
    return u.caminho + ano + QStringLiteral("/DBKVEL.FDB");
}

namespace {

// The local year database this program has open, marked in use on disk
// until it is closed cleanly.
QString& arquivoLocalAberto()
{
    static QString a;
    return a;
}

} // namespace

QString MarcaBancoEmUso(const QString& arquivo)
{
    return arquivo + QStringLiteral(".em-uso");
}

ConferenciaAbertura& ConferenciaAoAbrir()
{
    static ConferenciaAbertura conferencia;
    return conferencia;
}

void FecharBancoUnidade()
{
    BancoAno().disconnect();
    QString& aberto = arquivoLocalAberto();
    if (!aberto.isEmpty())
        QFile::remove(MarcaBancoEmUso(aberto));
    aberto.clear();
}

void EncerrarSessao()
{
    FecharBancoUnidade();
    BancoAcesso().disconnect();
}

FimDeSessao::~FimDeSessao()
{
    try {
        EncerrarSessao();
    } catch (const std::exception&) {
        // Ending anyway: the mark left behind says the year was not closed cleanly.
    }
}

void AbrirBancoUnidade(const UnidadeTrabalho& u, const QString& ano, bool comSecundario)
{
    if (!anoValido(ano))
        throw std::invalid_argument("exercise year must have four digits");
    ContextoTrabalho& c = ctx();
    c.NomeEntidade = u.codigo + u'-' + u.municipio;
    c.NomeUnidadeTrabalho = c.NomeEntidade;
    c.NomeMunicipio = u.municipio;
    c.TituloEstado = TituloEstadoPara(u.estado, c.TituloEstado);

    const QString arquivo = ArquivoBancoUnidade(u, ano);
    db::Database& banco = BancoAno();
    FecharBancoUnidade();
    const bool local = c.ServidorBanco.trimmed().isEmpty();
    // A restore cut short may have left the unit's database under its
    // second name: it is put back before the unit opens.
    if (local && RecolocarBancoInterrompido(u.caminho + ano + u'/'))
        ui().warning(kMsgBancoRecolocado.arg(QDir::toNativeSeparators(arquivo)), kCaptionAviso);
    // A file cut short (a copy stopped half-way, a full disk) opens as if it
    // were whole and fails at the first page past its end, in whatever
    // window reads there: its size is checked against the pages it counts
    // first, marked in use or not.
    if (local && QFile::exists(arquivo))
        if (const QString recusa = db::conferirTamanhoBanco(arquivo); !recusa.isEmpty())
            throw db::DbError(recusa);
    // A file whose last use did not end cleanly (the program or the machine
    // stopped with it open) is checked in a process of its own before this
    // one opens it: a damaged file then gives the message of a file that
    // does not open, instead of bringing the engine down with the program.
    // Only a check run to its end lets it open; the warnings a write cut
    // short leaves are said once it is open.
    QString avisos;
    if (local && QFile::exists(arquivo) && QFile::exists(MarcaBancoEmUso(arquivo))) {
        const ConferenciaAbertura& conferencia = ConferenciaAoAbrir();
        const ResultadoConferencia r =
            ConferirEmOutroProcesso(arquivo, conferencia.tempoMs,
                                    conferencia.programa.isEmpty() ? ProgramaConferencia() : conferencia.programa);
        if (r.estado == ResultadoConferencia::Estado::Danificado)
            throw db::DbError(r.motivo);
        if (r.estado == ResultadoConferencia::Estado::NaoConferido)
            throw db::DbError(kMsgConferenciaNaoConcluida.arg(r.motivo));
        avisos = r.avisos;
    }
    QString conexao = db::Database::connectionText(c.ServidorBanco, arquivo);
    try {
        banco.connect(conexao);
    } catch (const db::DbError&) {
        if (!comSecundario)
            throw;
        const auto secundario = lerUltimaLinha(c.caminhoPrograma(QStringLiteral("Config/ipServidor_Secundario.ini")));
        if (!secundario)
            throw;
        c.ServidorBanco = secundario->trimmed();
        banco.disconnect();
        conexao = db::Database::connectionText(c.ServidorBanco, arquivo);
        banco.connect(conexao);
    }
    if (c.ServidorBanco.trimmed().isEmpty()) {
        QFile marca(MarcaBancoEmUso(arquivo));
        if (marca.open(QIODevice::WriteOnly))
            arquivoLocalAberto() = arquivo;
        // Open here, the database is the one in use: what an earlier restore
        // left beside it is no longer needed by anyone.
        RemoverSobrasRestauracao(u.caminho + ano + u'/');
    }
    if (!avisos.isEmpty())
        ui().warning(kMsgBancoAbertoComAvisos.arg(ano, QDir::toNativeSeparators(arquivo), avisos), kCaptionAviso);
    c.LoginConfirmado = true;
    c.AnoExercicio = ano;
    c.CaminhoBancoExercicio = conexao;
    c.PastaExercicio = u.caminho + ano + u'/';
    c.IdUnidade = u.id;
    c.IdUnidadeTrabalho = IdDuasCasas(u.id);
    c.PastaExtratos = u.caminho + QStringLiteral("EXTRATOS");
    if (c.ServidorBanco.isEmpty())
        QDir().mkpath(c.PastaExtratos);
}

bool CarimbarDataDoDia(db::Database& banco, const QDate& hoje)
{
    const QDate datacad = banco.value(QStringLiteral("select DATACAD from TBNOTAS")).asDate();
    if (datacad.isValid() && hoje <= datacad)
        return false;
    banco.atomically([&](db::Transaction& t) {
        banco.execute(QStringLiteral("update TBNOTAS set DATACAD = :hoje"), {{"hoje", hoje}}, &t);
        banco.execute(QStringLiteral("update TBEMPRESA set DATA_PROCESSAMENTO = :ontem"), {{"ontem", hoje.addDays(-1)}},
                      &t);
    });
    return true;
}

void LerControleAno(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select MM, AA from TBNOTAS"));
    q.open();
    ContextoTrabalho& c = ctx();
    const QString aa = q.field("AA").asString().trimmed();
    c.CompetenciaAtual = q.field("MM").asString().trimmed() + aa;
    c.PastaCapturaSagres = PastaCapturaSagresPara(aa, c.TerminalService);
}

void LerControleInicio(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select ULTIMA_ATUALIZACAO, DATACAD from TBNOTAS"));
    q.open();
    ContextoTrabalho& c = ctx();
    c.UltimaAtualizacao = q.field("ULTIMA_ATUALIZACAO").asInt();
    c.DataSessao = q.field("DATACAD").asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

bool AtualizarVersaoBanco(db::Database& banco, const std::function<void(bool)>& espera)
{
    // One workstation upgrades at a time; another one waits here until it
    // is done and then finds the database current.
    TravaAtualizacao trava(banco);
    AmbienteVersao amb;
    amb.lerVersao = [&banco] {
        return static_cast<int>(
            banco.value(QStringLiteral("select coalesce(CONTROLEVERSAO, 0) from TBNOTAS")).asInteger());
    };
    amb.executarPasso = [&banco](int alvo) { return ExecutarPassoVersao(banco, alvo); };
    amb.gravarVersao = [&banco](int versao) {
        try {
            banco.execute(QStringLiteral("update TBNOTAS set CONTROLEVERSAO = :v"), {{"v", versao}});
            return true;
        } catch (const db::DbError& e) {
            ui().error(MensagemFalhaPasso(versao, e.message()), kCaptionSistema);
            return false;
        }
    };
    if (espera)
        amb.espera = espera;
    amb.anoExercicio = ctx().AnoExercicio;
    amb.pastaScripts = ctx().PastaPrograma;
    amb.siteFabricante = configuracao(QStringLiteral("Fabricante/Site"));
    return ExecutarCadeiaVersao(amb);
}

bool PrepararBancoAno(db::Database& banco, const QDate& hoje, const std::function<void(bool)>& espera)
{
    CarimbarDataDoDia(banco, hoje);
    LerControleAno(banco);
    LerControleInicio(banco);
    return AtualizarVersaoBanco(banco, espera);
}

namespace {

EscolhaGrupoTrabalho& escolhaGrupo()
{
    // Without the form (tests, a headless run): the pick dialog, whose
    // cancel applies the first line, the one it showed.
    static EscolhaGrupoTrabalho escolha = [](const QStringList& linhas) {
        return ui().pick(kCaptionSelecaoGrupo, kRotuloGruposTrabalho, linhas, 0).value_or(0);
    };
    return escolha;
}

QList<OrgaoGrupo> lerOrgaos(db::Database& banco, const QString& sql, const db::Params& p)
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    QList<OrgaoGrupo> out;
    for (; !q.eof(); q.next()) {
        OrgaoGrupo o;
        o.codigo = q.field("CODIGO").asString().trimmed();
        o.descr = q.field("DESCR").asString().trimmed();
        o.grupoCont = q.field("GRUPO_CONT").asInt();
        o.incorporado = q.field("INCORPORADO").asString().trimmed();
        o.ordenador = q.field("ORDENADOR").asString().trimmed();
        o.responsavel = q.field("RESPONSAVEL").asString().trimmed();
        o.undGestora = q.field("UND_GESTORA").asString().trimmed();
        out << o;
    }
    return out;
}

// " in (:g0, :g1, ...)" with the group numbers bound.
QString listaEm(const QList<int>& grupos, db::Params& p)
{
    QStringList marcas;
    for (int i = 0; i < grupos.size(); ++i) {
        const QString nome = QStringLiteral("g%1").arg(i);
        marcas << u':' + nome;
        p.push_back({nome, grupos[i]});
    }
    return QStringLiteral(" in (") + marcas.join(QStringLiteral(", ")) + u')';
}

const QString kColunasOrgao =
    QStringLiteral("select CODIGO, DESCR, GRUPO_CONT, INCORPORADO, ORDENADOR, RESPONSAVEL, UND_GESTORA from TBORGAO ");

void aplicarGrupo(const OrgaoGrupo& o, bool comOrgao)
{
    ContextoTrabalho& c = ctx();
    c.GrupoTrabalho = o.grupoCont;
    c.OrgaoGrupoTrabalho = comOrgao ? o.codigo : QString();
    c.DescricaoGrupoTrabalho = QString::number(o.grupoCont) + QStringLiteral(" - ") + o.descr;
    // Before the year's first organ there is no group name to add: the unit alone.
    c.NomeEntidade =
        o.descr.isEmpty() ? c.NomeUnidadeTrabalho : c.NomeUnidadeTrabalho + QStringLiteral(" (") + o.descr + u')';
    c.OrgaoIncorporado = o.incorporado;
}

// The organ of the chosen work group: the managing unit is found again
// through it when the unit's row changes.
OrgaoGrupo& orgaoDoGrupo()
{
    static OrgaoGrupo orgao;
    return orgao;
}

const QString kColunasUnidadeGestora =
    QStringLiteral("select UND_GESTORA, CONTADOR, CRC, GESTOR, TESOUREIRO, CNPJ, BLOQUEARSALDO, DATA_PROCESSAMENTO, "
                   "DATA_ENVIO_TCE, CAMINHO_GERACAO, IMG_GESTOR, IMG_CONTADOR from TBEMPRESA ");

// The managing unit's values of the working context.
void lerUnidadeGestora(db::Database& banco, const OrgaoGrupo& atual)
{
    ContextoTrabalho& c = ctx();
    db::Query e(banco);
    if (atual.undGestora.isEmpty()) {
        // No managing unit named by the group's organ (a new year, before
        // its first organ): the year's only managing unit, when there is one.
        e.setSql(kColunasUnidadeGestora + QStringLiteral("where (select count(*) from TBEMPRESA) = 1"));
    } else {
        e.setSql(kColunasUnidadeGestora + QStringLiteral("where UND_GESTORA = :ug"));
        e.bind("ug", atual.undGestora);
    }
    e.open();
    // Without a managing-unit row nothing of the previous unit may stay
    // behind: its officials would sign this body's reports.
    c.NomeContador.clear();
    c.CrcContador.clear();
    c.NomeGestor.clear();
    c.NomeTesoureiro.clear();
    c.CnpjEntidade.clear();
    c.UnidadeGestora.clear();
    c.BloquearSaldo.clear();
    c.DataProcessamento.clear();
    c.DataEnvioTCE.clear();
    c.CaminhoGeracao.clear();
    c.ArquivoAssinaturaGestor.clear();
    c.ArquivoAssinaturaContador.clear();
    if (!e.eof()) {
        c.NomeContador = e.field("CONTADOR").asString().trimmed();
        c.CrcContador = e.field("CRC").asString().remove(u' ');
        c.NomeGestor = e.field("GESTOR").asString().trimmed();
        c.NomeTesoureiro = e.field("TESOUREIRO").asString().trimmed();
        c.CnpjEntidade = e.field("CNPJ").asString().trimmed();
        c.UnidadeGestora = e.field("UND_GESTORA").asString().trimmed();
        c.BloquearSaldo = e.field("BLOQUEARSALDO").asString().trimmed();
        c.DataProcessamento = e.field("DATA_PROCESSAMENTO").asDate().toString(QStringLiteral("dd/MM/yyyy"));
        c.DataEnvioTCE = e.field("DATA_ENVIO_TCE").asDate().toString(QStringLiteral("dd/MM/yyyy"));
        c.CaminhoGeracao = e.field("CAMINHO_GERACAO").asString().trimmed();
        c.ArquivoAssinaturaGestor = c.caminhoPrograma(
            QStringLiteral("Config/") + e.field("IMG_GESTOR").asString().trimmed() + QStringLiteral(".bmp"));
        c.ArquivoAssinaturaContador = c.caminhoPrograma(
            QStringLiteral("Config/") + e.field("IMG_CONTADOR").asString().trimmed() + QStringLiteral(".bmp"));
    }
    if (atual.ordenador == u"S")
        c.NomeGestor = atual.responsavel;
}

// The organs marked "Grupo Distinto" among the operator's groups (all of
// them when he has no list): the choice is offered when there are two.
QList<OrgaoGrupo> orgaosDistintos(db::Database& banco, const QList<int>& grupos)
{
    if (grupos.isEmpty())
        return lerOrgaos(banco, kColunasOrgao + QStringLiteral("where AUTARQUIA = 'S' order by GRUPO_CONT, CODIGO"),
                         {});
    db::Params p;
    return lerOrgaos(banco,
                     kColunasOrgao + QStringLiteral("where AUTARQUIA = 'S' and GRUPO_CONT") + listaEm(grupos, p) +
                         QStringLiteral(" order by GRUPO_CONT, CODIGO"),
                     p);
}

} // namespace

bool HaGrupoParaEscolher(db::Database& banco)
{
    const auto grupos = LerGruposTrabalho(ctx().GruposTrabalhoOperador);
    return grupos && orgaosDistintos(banco, *grupos).size() >= 2;
}

QString MsgSemGrupoParaEscolher()
{
    const auto grupos = LerGruposTrabalho(ctx().GruposTrabalhoOperador);
    const bool limitado = grupos && !grupos->isEmpty();
    QString texto = QStringLiteral("Não há outro grupo de trabalho para escolher: a escolha lista os órgãos com "
                                   "\"Grupo Distinto = Sim\"") +
                    (limitado ? QStringLiteral(" dos grupos liberados para este operador") : QString()) +
                    QStringLiteral(", e há menos de dois.\rPara trabalhar em outro grupo (a câmara, um fundo), marque "
                                   "\"Grupo Distinto = Sim\" no órgão de cada grupo em Tabelas → Tabelas → \"Poder e "
                                   "Unidade Orçamentária\".");
    if (limitado)
        texto += QStringLiteral("\rOs grupos deste operador são os de \"Acessar Grupos de Trabalho ESPECÍFICO\", no "
                                "Cadastro de Senhas.");
    return texto;
}

bool SessaoSemGrupoTrabalho()
{
    return orgaoDoGrupo().codigo.isEmpty();
}

QString MsgSessaoSemGrupoTrabalho()
{
    const auto grupos = LerGruposTrabalho(ctx().GruposTrabalhoOperador);
    const bool limitado = grupos && !grupos->isEmpty();
    return QStringLiteral("A sessão não está em nenhum grupo de trabalho: não há órgão cadastrado") +
           (limitado ? QStringLiteral(" nos grupos liberados para este operador") : QString()) +
           QStringLiteral(".\rCadastre os órgãos em Tabelas → Tabelas → \"Poder e Unidade Orçamentária\": o primeiro "
                          "órgão gravado dá à sessão o seu grupo de trabalho.");
}

bool CarregarGrupoTrabalho(db::Database& banco)
{
    ContextoTrabalho& c = ctx();
    const auto grupos = LerGruposTrabalho(c.GruposTrabalhoOperador);
    if (!grupos) {
        ui().warning(kMsgGruposInvalidos, kCaptionSelecaoGrupo);
        return false;
    }
    db::Params p;
    QList<OrgaoGrupo> orgaos = orgaosDistintos(banco, *grupos);

    OrgaoGrupo atual;
    if (orgaos.size() >= 2) {
        const QList<LinhaGrupo> linhas = LinhasGruposTrabalho(orgaos, c.NomeMunicipio);
        QStringList textos;
        for (const LinhaGrupo& l : linhas)
            textos << l.texto;
        const int escolha = std::clamp(escolhaGrupo()(textos), 0, static_cast<int>(linhas.size()) - 1);
        const int grupo = linhas.at(escolha).grupo;
        for (const OrgaoGrupo& o : orgaos)
            if (o.grupoCont == grupo) {
                atual = o;
                break;
            }
        aplicarGrupo(atual, grupo != 0);
    } else {
        p.clear();
        if (!grupos->isEmpty())
            orgaos = lerOrgaos(banco,
                               kColunasOrgao + QStringLiteral("where GRUPO_CONT") + listaEm(*grupos, p) +
                                   QStringLiteral(" order by GRUPO_CONT"),
                               p);
        else
            orgaos = lerOrgaos(banco, kColunasOrgao + QStringLiteral("where AUTARQUIA = 'N' order by GRUPO_CONT"), {});
        bool comOrgao = !grupos->isEmpty();
        if (orgaos.isEmpty() && grupos->isEmpty()) {
            // No organ of "Grupo Distinto = Não": the one distinct organ
            // (the year's first organ may be one) gives its group, as a
            // choice of one line would, rather than leaving the session in
            // no group at all.
            orgaos = orgaosDistintos(banco, *grupos);
            comOrgao = !orgaos.isEmpty() && orgaos.front().grupoCont != 0;
        }
        if (!orgaos.isEmpty())
            atual = orgaos.front();
        aplicarGrupo(atual, comOrgao);
    }

    orgaoDoGrupo() = atual;
    lerUnidadeGestora(banco, atual);
    c.ArquivoLogo =
        c.caminhoPrograma(QStringLiteral("Config/prefeitura") + c.IdUnidadeTrabalho + QStringLiteral(".bmp"));
    return true;
}

std::function<void()>& AoMudarGrupoTrabalho()
{
    static std::function<void()> aviso;
    return aviso;
}

bool AtualizarGrupoSemOrgao(db::Database& banco)
{
    if (!orgaoDoGrupo().codigo.isEmpty())
        return false;
    const bool haOrgao = banco.value(QStringLiteral("select count(*) from TBORGAO")).asInteger() > 0;
    if (!haOrgao || !CarregarGrupoTrabalho(banco))
        return false;
    if (AoMudarGrupoTrabalho())
        AoMudarGrupoTrabalho()();
    return true;
}

void RecarregarUnidadeGestora(db::Database& banco)
{
    OrgaoGrupo atual;
    if (const QString codigo = orgaoDoGrupo().codigo; !codigo.isEmpty()) {
        // The organ may have been given another managing unit or officer since.
        const QList<OrgaoGrupo> orgao =
            lerOrgaos(banco, kColunasOrgao + QStringLiteral("where CODIGO = :codigo"), {{"codigo", codigo}});
        if (!orgao.isEmpty())
            atual = orgao.front();
    }
    // Until an organ names one, the unit in use stays the one.
    if (atual.undGestora.isEmpty())
        atual.undGestora = ctx().UnidadeGestora;
    lerUnidadeGestora(banco, atual);
}

void DefinirEscolhaGrupoTrabalho(EscolhaGrupoTrabalho escolha)
{
    if (escolha)
        escolhaGrupo() = std::move(escolha);
}

QString ArquivoLogoPrincipal()
{
    return ctx().caminhoPrograma(QStringLiteral("Config/logo") + ctx().IdUnidadeTrabalho + QStringLiteral(".png"));
}

} // namespace tavrin
