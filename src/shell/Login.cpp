#include "shell/Login.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Download.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "shell/Sessao.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace tavrin {

QString PerguntarAnoExercicio()
{
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    const QString prompt = QStringLiteral("Informe o ANO que deseja abrir: \rExemplo: ") + QString::number(QDate::currentDate().year());
    QString ano;
    for (;;) {
        ano = ui().inputBox(QStringLiteral("COMPETÊNCIA "), prompt, kAnoMaximo);
        if (ano < kAnoMinimo)
            ui().warning(kMsgAnoAbaixo, kCaptionAcessoSistema);
        else if (ano > kAnoMaximo)
            ui().warning(kMsgAnoAcima, kCaptionAcessoSistema);
        else if (quatroDigitos.match(ano).hasMatch())
            return ano;
    }
}

QString CpfDaLinhaDeComando(const QStringList& argumentos)
{
    return argumentos.size() > 1 && argumentos.at(1).size() == 11 ? argumentos.at(1) : QString();
}

bool VerificarVersao(const std::function<void(const QString&)>& abrirPagina)
{
    const QString url = configuracao(QStringLiteral("Versao/Arquivo"));
    if (url.isEmpty())
        return true;
    const QString arquivo = ctx().caminhoPrograma(QStringLiteral("Config\\tavrin2021.txt"));
    bool continuar = true;
    try {
        if (BaixarArquivoUrl(url, arquivo, 15)) {
            const QString linha = lerPrimeiraLinha(arquivo).value_or(QString());
            if (linha.size() == 8 && linha != ctx().VersaoSistema) {
                const QString site = configuracao(QStringLiteral("Fabricante/Site"));
                ui().message(QStringLiteral("TAVRIN2021"),
                             QStringLiteral("Atualize a versão do TAVRIN2021 para que o Sistema possa funcionar corretamente. Acesse ")
                                 + site + QStringLiteral("\rSua Versão: ") + ctx().VersaoSistema + u'\r'
                                 + QStringLiteral("Versão Disponível: ") + linha,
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

QString ProcessoLogin::cabecalho() const { return QStringLiteral("TAVRIN - V.") + ctx().VersaoSistema; }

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
    linhas_.clear();
    c.ServidorBanco = lerConfigServidor(QStringLiteral("ipServidor.ini"));
    try {
        acesso_.conectar();
    } catch (const db::DbError& e) {
        ui().message(kCaptionSistema, QStringLiteral("não conectou ") + e.message(), MsgIcon::Error);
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
    } catch (const db::DbError&) {
        encerrar_ = true;
        return false;
    }

    std::optional<Operador> op;
    try {
        op = acesso_.autenticar(cpf, senha);
        if (!op) {
            if (const auto porUsuario = acesso_.autenticarPorUsuario(cpf, senha); porUsuario && porUsuario->cpf.isEmpty()) {
                ui().warning(QStringLiteral("É necessário cadastrar o seu CPF para acessar o sistema."), kCaptionAcessoSistema);
                c.UsuarioSemCpf = porUsuario->usuario;
                abrirCadastroSenhas();
                c.UsuarioSemCpf.clear();
                ui().info(QStringLiteral("A partir de agora, você deve entrar no sistema informando o seu CPF e Senha!"),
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
    c.AnoExercicio = PerguntarAnoExercicio();
    try {
        montarLista();
    } catch (const db::DbError&) {
        ui().error(QStringLiteral("Erro ao acessar a base de dados para autenticar as SENHAS."), kCaptionAcessoSistema);
        return false;
    }
    senhaAceita_ = true;
    return true;
}

void ProcessoLogin::montarLista()
{
    linhas_ = acesso_.linhasDoAno(ctx().AnoExercicio, ctx().CpfOperador, ctx().TerminalService);
}

bool ProcessoLogin::escolherUnidade(const QString& linha)
{
    linhaEscolhida_ = linha;
    unidadeEscolhida_ = false;
    if (linha.isEmpty()) {
        ui().warning(QStringLiteral("Por favor, selecione uma UNIDADE DE TRABALHO !"));
        return false;
    }
    if (!linhas_.contains(linha))
        return false;
    rotulo_ = rotuloServidor();
    unidadeEscolhida_ = true;
    return true;
}

bool ProcessoLogin::abrirUnidade()
{
    ContextoTrabalho& c = ctx();
    for (;;) {
        if (linhaEscolhida_.isEmpty() || !unidadeEscolhida_) {
            ui().warning(QStringLiteral("Selecione uma unidade de trabalho!"), kCaptionAcessoSistema);
            unidadeEscolhida_ = false;
            return false;
        }
        const auto u = acesso_.unidade(IdDaLinha(linhaEscolhida_));
        if (!u) {
            ui().warning(QStringLiteral("UNIDADE DE TRABALHO não Localizada !"));
            unidadeEscolhida_ = false;
            return false;
        }
        try {
            // The list may come from another year than the one now asked:
            // only a year in which the unit takes part for this operator opens.
            if (!acesso_.anoHabilitado(c.AnoExercicio, u->id, c.CpfOperador))
                throw db::DbError(QStringLiteral("year not enabled for the unit"));
            AbrirBancoUnidade(*u, c.AnoExercicio, true);
            rotulo_ = rotuloServidor();
            unidadeEscolhida_ = true;
            break;
        } catch (const std::exception&) {
            ui().warning(kMsgBancoNaoLocalizado, kCaptionAviso);
            unidadeEscolhida_ = false;
            c.LoginConfirmado = false;
            c.AnoExercicio = PerguntarAnoExercicio();
            linhaEscolhida_.clear();
            rotulo_ = QStringLiteral("...");
        }
    }
    acesso_.desconectar();
    c.DescricaoUnidadeSelecionada = linhaEscolhida_;
    return true;
}

} // namespace tavrin
