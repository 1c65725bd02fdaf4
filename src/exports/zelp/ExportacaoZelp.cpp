#include "exports/zelp/ExportacaoZelp.h"

#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/OdbcError.h"
#include "exports/zelp/TabelasZelp.h"

#include <QRegularExpression>

namespace tavrin {

namespace {

const QString kSqlNomeUnidade = QStringLiteral("select NOMERESUMIDO from TBEMPRESA where UND_GESTORA = :ug");
const QString kSqlEnte = QStringLiteral("select nome from Ente");
const QRegularExpression kSeteDigitos(QStringLiteral("^[0-9]{7}$"));
const QString kLinhaCerquilhas = QStringLiteral("################################");

// A failure's own words for the log (driver or year database).
QString textoFalha(const std::exception& e)
{
    if (const auto* o = dynamic_cast<const db::OdbcError*>(&e))
        return o->text();
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

// A failure of the connection test told in the operator's words.
struct FalhaTeste : std::runtime_error {
    explicit FalhaTeste(const QString& s) : std::runtime_error(s.toStdString()) {}
};

} // namespace

QString codigoIbgePadraoZelp(db::Database& ano, const QString& unidadeGestora)
{
    const QString codigo = ano.value(QStringLiteral("select CODMUNICIPIO from TBEMPRESA where UND_GESTORA = :ug"),
                                     {{"ug", unidadeGestora}})
                               .asString()
                               .trimmed();
    return kSeteDigitos.match(codigo).hasMatch() ? codigo : QString();
}

ExportacaoZelp::Fabrica ExportacaoZelp::fabricaSqlServer()
{
    auto dialeto = std::make_shared<const DialetoSqlServerZelp>();
    return [dialeto](const ConfiguracaoZelp& c, const QString& banco) -> std::unique_ptr<ConexaoZelp> {
        if (c.servidor.isEmpty())
            throw FalhaTeste(kMsgServidorZelpAusente);
        return std::make_unique<ConexaoOdbcZelp>(dialeto, c, banco);
    };
}

ExportacaoZelp::ExportacaoZelp(db::Database& ano, AcompanhamentoZelp acompanhamento, ConfiguracaoZelp configuracao,
                               Fabrica fabrica)
    : ano_(ano),
      acompanhamento_(std::move(acompanhamento)),
      configuracao_(std::move(configuracao)),
      fabrica_(std::move(fabrica))
{}

ExportacaoZelp::~ExportacaoZelp() = default;

void ExportacaoZelp::log(const QString& s) const
{
    if (acompanhamento_.linha)
        acompanhamento_.linha(s);
}

bool ExportacaoZelp::pedirCredenciais()
{
    if (configuracao_.usuario.isEmpty()) {
        const auto usuario = ui().input(kCaptionSistema, kPerguntaUsuarioZelp, QString());
        if (!usuario || usuario->trimmed().isEmpty())
            return false;
        configuracao_.usuario = usuario->trimmed();
    }
    if (configuracao_.senha.isEmpty()) {
        const auto senha = ui().password(kCaptionSistema, kPerguntaSenhaZelp);
        if (!senha || senha->isEmpty())
            return false;
        configuracao_.senha = *senha;
    }
    return true;
}

ResultadoZelp ExportacaoZelp::testarConexao(const QString& unidadeGestora, const QString& ibge)
{
    const ConfiguracaoZelp guardada = configuracao_;
    conexao_.reset();
    try {
        log(QStringLiteral("### Testando a Conexão com o ZELP ###"));
        log(QString());
        const QString nome = ano_.value(kSqlNomeUnidade, {{"ug", unidadeGestora}}).asString();
        log(QStringLiteral("TAVRIN: ") + nome);
        log(QString());
        // The database is named by the code: nothing else reaches the
        // connection string from the form.
        if (!kSeteDigitos.match(ibge.trimmed()).hasMatch())
            throw FalhaTeste(kMsgIbgeInvalido);
        if (!pedirCredenciais())
            throw FalhaTeste(kMsgCredenciaisZelpCanceladas);
        auto conexao = fabrica_(configuracao_, ibge.trimmed());
        log(QStringLiteral("ZELP: ") + conexao->primeiroTexto(kSqlEnte));
        conexao_ = std::move(conexao);
    } catch (const std::exception& e) {
        // What was typed at the prompt is asked again on the next test.
        configuracao_ = guardada;
        log(QString());
        log(textoFalha(e));
        log(kLinhaCerquilhas);
        log(kMsgSemConexaoZelp);
        log(kLinhaCerquilhas);
        return {false, kMsgSemConexaoZelp};
    }
    log(QString());
    log(QStringLiteral("### CONEXÃO COM O ZELP OK! ###"));
    return {true, kMsgConexaoZelpOk};
}

std::optional<ResultadoZelp> ExportacaoZelp::executar(bool importar, bool primeiraCarga)
{
    if (importar) {
        log(kMsgImportacaoZelpIndisponivel);
        return std::nullopt;
    }
    if (!primeiraCarga) {
        log(kMsgSoPrimeiraCargaZelp);
        return std::nullopt;
    }
    return ExportarTabelasZELP();
}

void ExportacaoZelp::LimparTabelasZELP()
{
    for (const char* t : {"LOADespesa", "UndOrcamentaria", "Acao", "NaturezaDespesa", "IndicadorPrograma",
                          "ObjetivoPrograma", "Programa", "MacroObjetivo", "EixoIntegracao"})
        conexao_->executar(QStringLiteral("delete from ") + QString::fromLatin1(t));
}

void ExportacaoZelp::enviar(const TabelaZelp& t)
{
    if (t.linhas.empty())
        return;
    const int linhas = static_cast<int>(t.linhas.size());
    auto tabelaAtual = [this, linhas](int feitas) {
        if (acompanhamento_.tabelaAtual)
            acompanhamento_.tabelaAtual(feitas, linhas);
    };
    tabelaAtual(0);
    const DialetoZelp& dialeto = conexao_->dialeto();
    const QString ligar = t.identidade ? dialeto.insercaoIdentidade(t.tabela, true) : QString();
    const QString desligar = t.identidade ? dialeto.insercaoIdentidade(t.tabela, false) : QString();
    if (!ligar.isEmpty())
        conexao_->executar(ligar);
    try {
        conexao_->inserir(t.insercao(), t.linhas, tabelaAtual);
    } catch (...) {
        // The switch belongs to the session, not to the transaction: left
        // on, it would refuse every later identity table of this connection.
        if (!desligar.isEmpty()) {
            try {
                conexao_->executar(desligar);
            } catch (...) { // the load's own failure is the one to report
            }
        }
        throw;
    }
    if (!desligar.isEmpty())
        conexao_->executar(desligar);
}

ResultadoZelp ExportacaoZelp::ExportarTabelasZELP()
{
    if (!conexao_)
        return {false, kMsgSemConexaoZelp};
    auto total = [this](int feitas, int de) {
        if (acompanhamento_.total)
            acompanhamento_.total(feitas, de);
    };
    log(QStringLiteral("### INÍCIO DA EXPORTAÇÃO ###"));
    std::vector<TabelaZelp> tabelas;
    try {
        tabelas = lerTabelasZelp(ano_);
    } catch (const std::exception& e) {
        log(textoFalha(e));
        return {false, kMsgExportacaoZelpDesfeita};
    }
    const int n = static_cast<int>(tabelas.size());
    total(0, n);
    QStringList problemas;
    for (const TabelaZelp& t : tabelas)
        problemas << t.problemas;
    if (!problemas.isEmpty()) {
        log(QString());
        for (const QString& p : problemas)
            log(p);
        log(QString());
        log(QStringLiteral("### EXPORTAÇÃO NÃO REALIZADA: NADA FOI ENVIADO AO ZELP ###"));
        return {false, kMsgDadosRecusadosZelp};
    }

    QString emCurso; // empty while the deletes run
    try {
        conexao_->iniciar();
        LimparTabelasZELP();
        for (int i = 0; i < n; ++i) {
            const TabelaZelp& t = tabelas[static_cast<std::size_t>(i)];
            emCurso = t.nome;
            log(QString());
            log(QStringLiteral("# Exportando: ") + t.titulo);
            for (const QString& a : t.avisos)
                log(a);
            enviar(t);
            log(QStringLiteral("# ") + t.nome + QStringLiteral(": OK "));
            total(i + 1, n);
        }
        conexao_->confirmar();
    } catch (const std::exception& e) {
        log(emCurso.isEmpty() ? QStringLiteral("# ERRO ao limpar as Tabelas do ZELP")
                              : QStringLiteral("# ERRO na Tabela de ") + emCurso);
        log(QStringLiteral("# ") + textoFalha(e));
        try {
            conexao_->desfazer();
        } catch (const std::exception& d) {
            log(QStringLiteral("# ") + textoFalha(d));
        }
        log(QString());
        log(QStringLiteral("### EXPORTAÇÃO DESFEITA: O ZELP FICOU COMO ESTAVA ###"));
        return {false, kMsgExportacaoZelpDesfeita};
    }
    log(QString());
    log(QStringLiteral("### FIM DA EXPORTAÇÃO ###"));
    return {true, kMsgFimExportacaoZelp};
}

} // namespace tavrin
