#include "shell/Login.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Download.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/Sessao.h"
#include "shell/UnidadesAno.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tavrin {

QString PerguntarAnoExercicio(const QString& proposto)
{
    const QString inicial = proposto.isEmpty() ? kAnoMaximo : proposto;
    const QString prompt =
        QStringLiteral("Informe o ANO que deseja abrir: \rExemplo: ") + QString::number(QDate::currentDate().year());
    for (;;) {
        const QString ano = ui().inputBox(kCaptionAno, prompt, inicial);
        if (ano.size() != 4)
            continue;
        // Text comparison, as the year has always been checked: "abcd" is
        // above "2021".
        if (ano < kAnoMinimo)
            ui().warning(kMsgAnoAbaixo, kCaptionAcessoSistema);
        else if (ano > kAnoMaximo)
            ui().warning(kMsgAnoAcima, kCaptionAcessoSistema);
        else
            return ano;
    }
}

namespace {

// A year the operator's units have (not one past the installation's); the
// box proposes the program's latest when the access database cannot say.
QString anoProposto(ModuloAcesso& acesso, const QString& cpf)
{
    try {
        return acesso.anoMaisRecente(cpf, kAnoMaximo);
    } catch (const db::DbError&) {
        return {};
    }
}

} // namespace

QString CpfDaLinhaDeComando(const QStringList& argumentos)
{
    return argumentos.size() > 1 && argumentos.at(1).size() == 11 ? argumentos.at(1) : QString();
}

bool VerificarVersao(const std::function<void(const QString&)>& abrirPagina)
{
    const QString url = configuracao(QStringLiteral("Versao/Arquivo"));
    if (url.isEmpty())
        return true;
    const QString arquivo = ctx().caminhoPrograma(QStringLiteral("Config/tavrin2021.txt"));
    bool continuar = true;
    try {
        if (BaixarArquivoUrl(url, arquivo, 15)) {
            const QString linha = lerPrimeiraLinha(arquivo).value_or(QString());
            if (linha.size() == 8 && linha != ctx().VersaoSistema) {
                const QString site = configuracao(QStringLiteral("Fabricante/Site"));
                ui().message(
                    QStringLiteral("TAVRIN2021"),
                    QStringLiteral(
                        "Atualize a versão do TAVRIN2021 para que o Sistema possa funcionar corretamente. Acesse ") +
                        site + QStringLiteral("\rSua Versão: ") + ctx().VersaoSistema + u'\r' +
                        QStringLiteral("Versão Disponível: ") + linha,
                    MsgIcon::Information);
                const QString pagina = configuracao(QStringLiteral("Versao/PaginaAtualizacao"), site);
                if (abrirPagina && !pagina.isEmpty())
                    abrirPagina(pagina);
                continuar = false;
            }
        }
    } catch (const std::exception&) {
        // An unreachable or unwritable check never stops the program.
    }
    QFile::remove(arquivo);
    return continuar;
}

QString ProcessoLogin::cabecalho() const
{
    return QStringLiteral("TAVRIN - V.") + ctx().VersaoSistema;
}

QString ProcessoLogin::rotuloServidor() const
{
    if (ctx().TerminalService)
        return QStringLiteral("Terminal Service");
    return ctx().ServidorBanco.isEmpty() ? QStringLiteral("Acesso Local") : ctx().ServidorBanco;
}

bool ProcessoLogin::confirmar(const QString& cpf, const QString& senha)
{
    ContextoTrabalho& c = ctx();
    senhaAceita_ = false;
    administrador_ = false;
    unidadeEscolhida_ = false;
    unidades_.clear();
    escolhida_.reset();
    c.ServidorBanco = lerConfigServidor(QStringLiteral("ipServidor.ini"));
    try {
        ocupado(true);
        acesso_.conectar();
        ocupado(false);
    } catch (const db::DbError& e) {
        ocupado(false);
        const QString servidor = c.ServidorBanco.isEmpty() ? QStringLiteral("Acesso Local") : c.ServidorBanco;
        ui().message(kCaptionSistema, kMsgNaoConectou.arg(e.message(), servidor), MsgIcon::Error);
        encerrar_ = true;
        return false;
    }
    try {
        acesso_.AtualizarTabelaOperacao();
        if (!acesso_.AtualizarGrupoTrabalhoOperador() || !acesso_.AtualizarTabelasAcesso()) {
            encerrar_ = true;
            return false;
        }
        acesso_.AtualizarSenhaHash();
        acesso_.AtualizarLarguraCaminho();
    } catch (const db::DbError&) {
        encerrar_ = true;
        return false;
    }

    std::optional<Operador> op;
    try {
        op = acesso_.autenticar(cpf, senha);
        if (!op) {
            if (const auto porUsuario = acesso_.autenticarPorUsuario(cpf, senha);
                porUsuario && porUsuario->cpf.isEmpty()) {
                ui().warning(QStringLiteral("É necessário cadastrar o seu CPF para acessar o sistema."),
                             kCaptionAcessoSistema);
                c.UsuarioSemCpf = porUsuario->usuario;
                abrirCadastroSenhas();
                c.UsuarioSemCpf.clear();
                ui().info(
                    QStringLiteral("A partir de agora, você deve entrar no sistema informando o seu CPF e Senha!"),
                    kCaptionAcessoSistema);
                return false;
            }
            ui().warning(kMsgOperadorInvalido, kCaptionAcessoSistema);
            return false;
        }
    } catch (const db::DbError&) {
        ui().error(QStringLiteral("Erro ao acessar a base de dados para autenticar as SENHAS."), kCaptionAcessoSistema);
        return false;
    }

    administrador_ = op->acesso == 1;
    c.NivelAcesso = op->acesso;
    c.PermissaoOperador = op->permissao;
    c.CpfOperador = op->cpf;
    c.NomeOperador = op->nome;
    c.GruposTrabalhoOperador = op->gruposTrabalho;
    c.AnoExercicio = PerguntarAnoExercicio(anoProposto(acesso_, c.CpfOperador));
    try {
        montarLista();
    } catch (const db::DbError&) {
        ui().error(QStringLiteral("Erro ao acessar a base de dados para autenticar as SENHAS."), kCaptionAcessoSistema);
        return false;
    }
    senhaAceita_ = true;
    // A single unit offered is the one to open: it comes chosen.
    if (unidades_.size() == 1)
        escolherUnidade(unidades_.front().id);
    return true;
}

void ProcessoLogin::montarLista()
{
    unidades_ = acesso_.itensDoAno(ctx().AnoExercicio, ctx().CpfOperador, ctx().TerminalService);
    if (unidades_.isEmpty())
        if (const QString msg = MsgAnoSemUnidades(BancoAcesso(), ctx().AnoExercicio, ctx().CpfOperador); !msg.isEmpty())
            ui().warning(msg, kCaptionAcessoSistema);
}

QString MsgAnoSemUnidades(db::Database& acesso, const QString& ano, const QString& cpf)
{
    // Units the operator may open that do not take part in the year.
    db::Query q(acesso);
    q.setSql(QStringLiteral("select A.PREFEITURA, A.CAMINHO from ACESSO A where not exists (select 1 from ACESSOANO N "
                            "where N.ANO = :ano and N.ID_ENTIDADE = A.ID) and exists (select 1 from ACESSO_OPERADOR O "
                            "where O.ENTIDADE = A.ID and O.CPF_OPERADOR = :cpf) order by A.ID, A.CODIGO"));
    q.bind("ano", ano).bind("cpf", cpf);
    q.open();
    for (; !q.eof(); q.next()) {
        UnidadeTrabalho u;
        u.prefeitura = q.field(0).asString().trimmed();
        u.caminho = q.field(1).asString().trimmed();
        if (QFile::exists(ArquivoBancoUnidade(u, ano)))
            return QStringLiteral("O banco de dados de %1 da unidade %2 existe, mas a unidade não participa do "
                                  "exercício de %1.\rUm administrador a inclui no botão \"Entidades/Exercício\" "
                                  "da tela de acesso e entra de novo.")
                .arg(ano, u.prefeitura);
    }
    return {};
}

bool IncluirUnidadeNoAno(db::Database& acesso, const QString& ano, int idUnidade)
{
    return acesso.execute(QStringLiteral("insert into ACESSOANO (ANO, ID_ENTIDADE) select cast(:ano as varchar(4)), ID "
                                         "from ACESSO where ID = :id and not exists (select 1 from ACESSOANO where "
                                         "ANO = :ano and ID_ENTIDADE = :id)"),
                          {{"ano", ano}, {"id", idUnidade}}) > 0;
}

QString MsgBancoNaoAbriu(const QString& arquivo, const QString& motivo, bool conectou)
{
    // A file that is there but does not open is damaged, not missing.
    if (!conectou && !(ctx().ServidorBanco.isEmpty() && QFile::exists(arquivo)))
        return {};
    return kMsgBancoNaoAbriu.arg(QDir::toNativeSeparators(arquivo), motivo);
}

bool ProcessoLogin::escolherUnidade(std::optional<int> id)
{
    escolhida_.reset();
    unidadeEscolhida_ = false;
    if (!id) {
        ui().warning(QStringLiteral("Por favor, selecione uma UNIDADE DE TRABALHO !"));
        return false;
    }
    for (const ItemUnidade& item : unidades_)
        if (item.id == *id)
            escolhida_ = item;
    if (!escolhida_)
        return false;
    rotulo_ = rotuloServidor();
    unidadeEscolhida_ = true;
    return true;
}

bool ProcessoLogin::abrirUnidade()
{
    ContextoTrabalho& c = ctx();
    if (!escolhida_ || !unidadeEscolhida_) {
        ui().warning(kMsgSelecioneUnidade, kCaptionAcessoSistema);
        unidadeEscolhida_ = false;
        return false;
    }
    const auto u = acesso_.unidade(escolhida_->id);
    if (!u) {
        ui().warning(kMsgUnidadeNaoLocalizada);
        unidadeEscolhida_ = false;
        return false;
    }
    // The list may come from another year than the one now asked: only a
    // year in which the unit takes part for this operator opens.
    if (!acesso_.anoHabilitado(c.AnoExercicio, u->id, c.CpfOperador)) {
        naoAbriu(QString());
        return false;
    }
    const QString arquivo = ArquivoBancoUnidade(*u, c.AnoExercicio);
    bool conectou = false;
    struct Ocupado {
        const std::function<void(bool)>& f;
        Ocupado(const std::function<void(bool)>& f) : f(f) { f(true); }
        ~Ocupado() { f(false); }
    };
    try {
        Ocupado espera(ocupado);
        AbrirBancoUnidade(*u, c.AnoExercicio, true);
        conectou = true;
        // A damaged file may connect and fail at its first read: read the
        // control row now, while the unit can still be chosen again.
        BancoAno().value(QStringLiteral("select count(*) from TBNOTAS"));
    } catch (const db::DbError& e) {
        BancoAno().disconnect();
        naoAbriu(MsgBancoNaoAbriu(arquivo, e.message(), conectou));
        return false;
    } catch (const std::exception&) {
        naoAbriu(QString());
        return false;
    }
    rotulo_ = rotuloServidor();
    unidadeEscolhida_ = true;
    acesso_.desconectar();
    c.DescricaoUnidadeSelecionada = escolhida_->linha;
    return true;
}

void ProcessoLogin::naoAbriu(const QString& motivo)
{
    ContextoTrabalho& c = ctx();
    unidadeEscolhida_ = false;
    c.LoginConfirmado = false;
    escolhida_.reset();
    rotulo_ = QStringLiteral("...");
    if (!motivo.isEmpty()) {
        // Damaged: said with its file and reason; another unit may be chosen.
        ui().error(motivo, kCaptionAviso);
        return;
    }
    // Missing: another year is asked; the list stays the one built, and the
    // open step, run again with nothing chosen, asks for a unit.
    ui().warning(kMsgBancoNaoLocalizado, kCaptionAviso);
    c.AnoExercicio = PerguntarAnoExercicio(anoProposto(acesso_, c.CpfOperador));
    ui().warning(kMsgSelecioneUnidade, kCaptionAcessoSistema);
}

} // namespace tavrin
