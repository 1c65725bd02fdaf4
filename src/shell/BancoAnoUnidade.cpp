#include "shell/BancoAnoUnidade.h"

#include "db/Database.h"
#include "shell/ContasControle.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Estados.h"
#include "shell/ScriptsReferencia.h"

#include <QFile>
#include <stdexcept>

namespace tavrin {

namespace {

const QString kSufixoBancoEmCriacao = QStringLiteral(".criando");

// The first managing unit, from what is known of the body: its name, town
// and state. The CNPJ, the unit's code and its officials are the operator's
// to fill in the unit form, which asks for them before any save. A year
// database that already holds managing units keeps them.
const QString kSqlPrimeiraUnidadeGestora = QStringLiteral(R"(
insert into TBEMPRESA (CNPJ, RAZSOC, NOMERESUMIDO, CIDADE, UF, TIPOCNPJ, OPSIMPLES, BLOQUEARSALDO, CONTROLE_EMPENHO,
                       DECRETO_DIARIO, IMG_GESTOR, IMG_CONTADOR)
select '', :razsoc, :razsoc, :cidade, :uf, '1', '2', 'N', 'N', 'N', :img_gestor, :img_contador from RDB$DATABASE
 where not exists (select 1 from TBEMPRESA))");
constexpr int kTamanhoRazaoSocial = 40; // TBEMPRESA.RAZSOC and NOMERESUMIDO

// The control row, the first managing unit and the update's control
// accounts, in one transaction.
void iniciarBancoAno(db::Database& banco, int ano, const UnidadeDoBanco& u, const QString& cpf)
{
    banco.atomically([&](db::Transaction& t) {
        // The first budget entered is the running exercise's own.
        AjustarControleAno(banco, ano, &t, AnoLoa::DoExercicio);
        banco.execute(QStringLiteral("update TBNOTAS set OPERADOR = :cpf"), {{"cpf", cpf}}, &t);
        banco.execute(kSqlPrimeiraUnidadeGestora,
                      {{"razsoc", u.prefeitura.trimmed().toUpper().left(kTamanhoRazaoSocial).trimmed()},
                       {"cidade", u.municipio.trimmed().toUpper()},
                       {"uf", SiglaEstado(u.estado)},
                       // The signature images are named after the work unit, as the unit form names them.
                       {"img_gestor", QStringLiteral("gestor") + u.codigoUnidade},
                       {"img_contador", QStringLiteral("contador") + u.codigoUnidade}},
                      &t);
        // The accounts the first month's update books the budget on.
        criarContasControle(banco, t, ano, cpf);
    });
}

// The exercise year of the control row of the year database `arquivo`.
QString anoDoBanco(const QString& arquivo)
{
    db::Database banco;
    banco.connect(arquivo);
    return banco.value(QStringLiteral("select AA from TBNOTAS")).asString().trimmed();
}

} // namespace

void CriarBancoAnoUnidade(const QString& arquivo, int ano, const UnidadeDoBanco& unidade, const QString& cpfOperador)
{
    if (QFile::exists(arquivo))
        throw std::runtime_error("o banco de dados " + arquivo.toStdString() + " já existe");
    const QString modelo = GarantirBancoModelo(ano);
    // A temporary file of a stopped run is worthless: start it again.
    const QString temporario = arquivo + kSufixoBancoEmCriacao;
    QFile::remove(temporario);
    try {
        db::Database banco;
        // The model carries the reference tables of the year it was made
        // for: another exercise gets a database made for its own year.
        if (anoDoBanco(modelo) == QString::number(ano)) {
            if (!QFile::copy(modelo, temporario))
                throw std::runtime_error("não foi possível copiar o banco modelo");
            QFile(temporario).setPermissions(QFile(temporario).permissions() | QFileDevice::WriteOwner);
            banco.connect(temporario);
            // A model made by an earlier build may lack reference tables
            // added since; the rows a model of the user's own holds stay.
            CarregarScriptsReferencia(banco, ano, FaseReferencia::DepoisDosDados);
        } else {
            CriarBancoAno(banco, temporario, ano);
        }
        iniciarBancoAno(banco, ano, unidade, cpfOperador);
        banco.disconnect();
        if (!QFile::rename(temporario, arquivo))
            throw std::runtime_error("não foi possível pôr no lugar " + arquivo.toStdString());
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
}

} // namespace tavrin
