#include "shell/PrimeiraInstalacao.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "shell/Acesso.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Estados.h"
#include "shell/Login.h"
#include "shell/Senha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace tavrin {

namespace {

const QString& caption() { return kCaptionInstalacao; }

// Asks a text until it is not empty and fits `largura`; nullopt on cancel.
std::optional<QString> perguntarTexto(const QString& prompt, int largura, const QString& inicial = {})
{
    for (;;) {
        const auto r = ui().input(caption(), prompt, inicial);
        if (!r)
            return std::nullopt;
        const QString t = r->trimmed();
        if (!t.isEmpty() && t.size() <= largura)
            return t;
        ui().warning(QStringLiteral("Informe um texto de 1 a %1 caracteres.").arg(largura), caption());
    }
}

std::optional<QString> perguntarCpf()
{
    for (;;) {
        const auto r = ui().input(caption(), QStringLiteral("CPF do administrador (somente números):"), QString());
        if (!r)
            return std::nullopt;
        const QString cpf = SomenteDigitos(*r);
        if (cpf.size() == 11 && ValidarCPF(cpf))
            return cpf;
        ui().warning(QStringLiteral("CPF inválido!"), caption());
    }
}

std::optional<QString> perguntarSenha()
{
    for (;;) {
        const auto a = ui().password(caption(), QStringLiteral("Senha do administrador:"));
        if (!a)
            return std::nullopt;
        if (a->isEmpty()) {
            ui().warning(QStringLiteral("Informe uma senha."), caption());
            continue;
        }
        const auto b = ui().password(caption(), QStringLiteral("Confirme a senha:"));
        if (!b)
            return std::nullopt;
        if (*a == *b)
            return a;
        ui().warning(QStringLiteral("As senhas não conferem."), caption());
    }
}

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
            throw std::runtime_error("cannot create " + p.toStdString());
        pastas << novas;
    }
};

} // namespace

bool InstalacaoAusente()
{
    const ContextoTrabalho& c = ctx();
    if (QFile::exists(c.PastaPrograma + QStringLiteral("DBACESSO.FDB")))
        return false;
    return lerConfigServidor(QStringLiteral("ipServidor.ini")).isEmpty()
        && lerConfigServidor(QStringLiteral("pathServidor.ini")).isEmpty();
}

bool ExecutarPrimeiraInstalacao()
{
    ContextoTrabalho& c = ctx();
    if (!ui().question(caption(), QStringLiteral("Não há uma instalação do TAVRIN nesta pasta. Deseja criar uma nova instalação?")))
        return false;
    const auto nome = perguntarTexto(QStringLiteral("Nome do administrador:"), 15);
    if (!nome) return false;
    const auto cpf = perguntarCpf();
    if (!cpf) return false;
    const auto senha = perguntarSenha();
    if (!senha) return false;
    const auto prefeitura = perguntarTexto(QStringLiteral("Nome da unidade de trabalho (ex.: PREFEITURA MUNICIPAL DE ...):"), 60);
    if (!prefeitura) return false;
    const auto municipio = perguntarTexto(QStringLiteral("Município:"), 30);
    if (!municipio) return false;
    const auto estado = ui().pick(caption(), QStringLiteral("Estado:"), EstadosBrasileiros(), static_cast<int>(EstadosBrasileiros().indexOf(u"PARAÍBA")));
    if (!estado) return false;
    const auto pasta = ui().chooseFolder(QStringLiteral("Pasta de dados da unidade"), c.PastaPrograma);
    if (!pasta) return false;
    const QString ano = PerguntarAnoExercicio();

    const QString caminho = comBarraFinal(*pasta) + QStringLiteral("01/");
    const QString acesso = c.PastaPrograma + QStringLiteral("DBACESSO.FDB");
    const QString bancoAno = caminho + ano + QStringLiteral("/DBKVEL.FDB");
    Criados criados;
    try {
        const QString modelo = GarantirBancoModelo(ano.toInt());
        if (QFile::exists(bancoAno))
            throw std::runtime_error("year database already exists");

        db::Database ba;
        criados.arquivos << acesso;
        ModuloAcesso::criarBanco(ba, acesso);
        const QString usuario = SomenteDigitos(*nome).isEmpty() ? nome->left(4).toUpper() : QStringLiteral("ADM");

        criados.criarPasta(caminho + ano);
        criados.arquivos << bancoAno;
        if (!QFile::copy(modelo, bancoAno))
            throw std::runtime_error("cannot copy the model database");
        {
            db::Database banco;
            banco.connect(bancoAno);
            AjustarControleAno(banco, ano.toInt());
            banco.execute(QStringLiteral("update TBNOTAS set OPERADOR = :cpf"), {{"cpf", *cpf}});
        }

        ba.atomically([&](db::Transaction& t) {
            ba.execute(QStringLiteral("insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, SENHA_HASH) "
                                      "values (:usuario, 1, :cpf, :nome, 1, '', :hash)"),
                       {{"usuario", usuario}, {"cpf", *cpf}, {"nome", nome->toUpper()}, {"hash", GerarHashSenha(*senha)}}, &t);
            ba.execute(QStringLiteral("insert into ACESSO (ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO) "
                                      "values (1, '01', :prefeitura, :caminho, :municipio, :estado)"),
                       {{"prefeitura", prefeitura->toUpper()}, {"caminho", caminho}, {"municipio", municipio->toUpper()},
                        {"estado", EstadosBrasileiros().at(*estado)}}, &t);
            ba.execute(QStringLiteral("insert into ACESSOANO (ANO, ID_ENTIDADE) values (:ano, 1)"), {{"ano", ano}}, &t);
            ba.execute(QStringLiteral("insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (1, :cpf)"), {{"cpf", *cpf}}, &t);
        });
        ba.disconnect();
    } catch (const std::exception& e) {
        criados.desfazer();
        ui().error(QStringLiteral("Não foi possível criar a instalação: ") + QString::fromLocal8Bit(e.what()), caption());
        return false;
    }
    ui().info(QStringLiteral("Instalação criada. Entre no sistema com o CPF e a senha do administrador."), caption());
    return true;
}

} // namespace tavrin
