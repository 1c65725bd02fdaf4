#include "shell/PrimeiraInstalacao.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/Acesso.h"
#include "shell/BancoAnoUnidade.h"
#include "shell/CadastroOperadores.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Estados.h"
#include "shell/Login.h"
#include "shell/Senha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tavrin {

namespace {

const QString kSufixoTemporario = QStringLiteral(".criando");
const QString kCodigoPrimeiraUnidade = QStringLiteral("01"); // ACESSO.CODIGO of the first work unit

// Files and folders made so far, removed when a later step fails.
struct Criados {
    QStringList arquivos, pastas;
    void desfazer()
    {
        for (const QString& f : arquivos)
            QFile::remove(f);
        for (auto it = pastas.crbegin(); it != pastas.crend(); ++it)
            QDir().rmdir(*it);
    }
    void criarPasta(const QString& p)
    {
        QStringList novas;
        QString atual = QDir::cleanPath(p);
        while (!atual.isEmpty() && !QDir(atual).exists()) {
            novas.prepend(atual);
            atual = QFileInfo(atual).path();
        }
        if (!QDir().mkpath(p))
            throw std::runtime_error("não foi possível criar a pasta " + p.toStdString());
        pastas << novas;
    }
};

// A temporary file of a stopped run is worthless: start it again.
QString temporarioLimpo(const QString& arquivo)
{
    const QString t = arquivo + kSufixoTemporario;
    QFile::remove(t);
    return t;
}

void renomear(const QString& de, const QString& para)
{
    if (!QFile::rename(de, para))
        throw std::runtime_error("não foi possível pôr no lugar " + para.toStdString());
}

} // namespace

QList<ErroInstalacao> ConferirInstalacao(const DadosInstalacao& d)
{
    QList<ErroInstalacao> erros;
    const auto texto = [&](const QString& t, int largura, CampoInstalacao campo, const QString& msg) {
        if (t.trimmed().isEmpty() || t.trimmed().size() > largura)
            erros << ErroInstalacao{campo, msg};
    };
    // A name the operators' register takes as it is (more than 3
    // characters), so the administrator can be saved there unchanged.
    const QString nome = d.nomeAdministrador.trimmed();
    if (nome.size() < kMinimoNomeOperador || nome.size() > kTamanhoNomeOperador)
        erros << ErroInstalacao{CampoInstalacao::Nome, kMsgNomeAdministrador};
    const QString cpf = SomenteDigitos(d.cpf);
    if (cpf.size() != 11 || !ValidarCPF(cpf))
        erros << ErroInstalacao{CampoInstalacao::Cpf, kMsgInstalacaoCpfInvalido};
    // The login field takes at most kTamanhoMaximoSenha characters: a longer
    // password could never be typed there.
    if (d.senha.isEmpty() || d.senha.size() > kTamanhoMaximoSenha)
        erros << ErroInstalacao{CampoInstalacao::Senha, kMsgSenhaTamanho};
    else if (d.confirmacao != d.senha)
        erros << ErroInstalacao{CampoInstalacao::Confirmacao, kMsgSenhasDiferentes};
    texto(d.prefeitura, kTamanhoPrefeitura, CampoInstalacao::Prefeitura, kMsgPrefeitura);
    texto(d.municipio, kTamanhoMunicipio, CampoInstalacao::Municipio, kMsgMunicipio);
    if (!EstadosBrasileiros().contains(d.estado))
        erros << ErroInstalacao{CampoInstalacao::Estado, kMsgEstado};
    if (d.pastaDados.trimmed().isEmpty() || QDir::isRelativePath(d.pastaDados.trimmed()))
        erros << ErroInstalacao{CampoInstalacao::PastaDados, kMsgPastaDados};
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    if (!quatroDigitos.match(d.ano).hasMatch() || d.ano < kAnoMinimo || d.ano > kAnoMaximoInstalacao)
        erros << ErroInstalacao{CampoInstalacao::Ano, kMsgAnoInstalacao};
    return erros;
}

bool InstalacaoAusente()
{
    const ContextoTrabalho& c = ctx();
    if (QFile::exists(c.PastaPrograma + QStringLiteral("DBACESSO.FDB")))
        return false;
    return lerConfigServidor(QStringLiteral("ipServidor.ini")).isEmpty() &&
           lerConfigServidor(QStringLiteral("pathServidor.ini")).isEmpty();
}

void CriarInstalacao(const DadosInstalacao& d, const std::function<void(bool)>& espera,
                     const std::function<void(PassoInstalacao)>& aposPasso)
{
    if (!ConferirInstalacao(d).isEmpty())
        throw std::invalid_argument("dados da instalação incompletos");
    const auto passo = [&](PassoInstalacao p) {
        if (aposPasso)
            aposPasso(p);
    };
    const auto mostrarEspera = [&](bool mostrar) {
        if (espera)
            espera(mostrar);
    };
    const ContextoTrabalho& c = ctx();
    const QString cpf = SomenteDigitos(d.cpf);
    const QString nome = d.nomeAdministrador.trimmed();
    const int ano = d.ano.toInt();
    const QString caminho = comBarraFinal(d.pastaDados.trimmed()) + QStringLiteral("01/");
    const QString acesso = c.PastaPrograma + QStringLiteral("DBACESSO.FDB");
    const QString bancoAno = caminho + d.ano + QStringLiteral("/DBKVEL.FDB");

    mostrarEspera(true);
    Criados criados;
    try {
        GarantirBancoModelo(ano);
        passo(PassoInstalacao::Modelo);

        const QString acessoTemporario = temporarioLimpo(acesso);
        criados.arquivos << acessoTemporario;
        {
            db::Database ba;
            ModuloAcesso::criarBanco(ba, acessoTemporario);
        }
        passo(PassoInstalacao::BancoAcesso);

        criados.criarPasta(caminho + d.ano);
        if (!QFile::exists(bancoAno)) {
            CriarBancoAnoUnidade(bancoAno, ano, {d.prefeitura, d.municipio, d.estado, kCodigoPrimeiraUnidade}, cpf);
            criados.arquivos << bancoAno;
        } else {
            // Kept, never overwritten; but it must be a year database.
            try {
                db::Database existente;
                existente.connect(bancoAno);
                existente.value(QStringLiteral("select AA from TBNOTAS"));
            } catch (const db::DbError& e) {
                throw std::runtime_error(("o banco de dados " + QDir::toNativeSeparators(bancoAno) +
                                          " já existe e não pôde ser aberto (" + e.message() + ")")
                                             .toStdString());
            }
        }
        passo(PassoInstalacao::BancoAno);

        {
            db::Database ba;
            ba.connect(acessoTemporario);
            const QString usuario = UsuarioDoNome(nome, cpf);
            ba.atomically([&](db::Transaction& t) {
                ba.execute(
                    QStringLiteral("insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, SENHA_HASH) "
                                   "values (:usuario, 1, :cpf, :nome, 1, '', :hash)"),
                    {{"usuario", usuario}, {"cpf", cpf}, {"nome", nome.toUpper()}, {"hash", GerarHashSenha(d.senha)}},
                    &t);
                ba.execute(QStringLiteral("insert into ACESSO (ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO) "
                                          "values (1, :codigo, :prefeitura, :caminho, :municipio, :estado)"),
                           {{"codigo", kCodigoPrimeiraUnidade},
                            {"prefeitura", d.prefeitura.trimmed().toUpper()},
                            {"caminho", caminho},
                            {"municipio", d.municipio.trimmed().toUpper()},
                            {"estado", d.estado}},
                           &t);
                ba.execute(QStringLiteral("insert into ACESSOANO (ANO, ID_ENTIDADE) values (:ano, 1)"),
                           {{"ano", d.ano}}, &t);
                ba.execute(QStringLiteral("insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (1, :cpf)"),
                           {{"cpf", cpf}}, &t);
            });
        }
        passo(PassoInstalacao::Operador);

        // The one moment the installation comes into being.
        renomear(acessoTemporario, acesso);
        passo(PassoInstalacao::Concluida);
    } catch (const std::exception&) {
        criados.desfazer();
        mostrarEspera(false);
        throw;
    }
    mostrarEspera(false);
}

bool InstalarComMensagens(const DadosInstalacao& d, const std::function<void(bool)>& espera)
{
    try {
        CriarInstalacao(d, espera);
    } catch (const std::exception& e) {
        ui().error(kMsgInstalacaoFalhou + QString::fromUtf8(e.what()), kCaptionInstalacao);
        return false;
    }
    ui().info(kMsgInstalacaoCriada, kCaptionInstalacao);
    return true;
}

} // namespace tavrin
