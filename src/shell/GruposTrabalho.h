#pragma once
// Work groups: the operator's list of groups he may open and the lines of
// the group-choice form built from the organs (tborgao) that form them.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrin {

// OPERACAO.GRUPO_TRAB_ESPECIFICO, a comma list of group numbers ("2,3").
// Empty text: no restriction (empty list). A list that is not made of
// numbers gives nullopt.
std::optional<QList<int>> LerGruposTrabalho(const QString& lista);
inline const QString kMsgGruposInvalidos = QStringLiteral(
    "A lista de grupos de trabalho deste operador é inválida (use números separados por vírgula, ex.: 2,3). "
    "Corrija-a no Cadastro de Senhas.");

// One organ row as the work-group choice reads it.
struct OrgaoGrupo {
    QString codigo;
    QString descr;
    int grupoCont = 0;
    QString incorporado;
    QString ordenador;
    QString responsavel;
    QString undGestora;
};

// A line of the choice form and the group it stands for.
struct LinhaGrupo {
    QString texto;
    int grupo = 0;
    friend bool operator==(const LinhaGrupo&, const LinhaGrupo&) = default;
};

// The lines of the choice form: one per change of group in row order,
// "G - DESCR", and group 0 once as "0 - " + municipality.
QList<LinhaGrupo> LinhasGruposTrabalho(const QList<OrgaoGrupo>& orgaos, const QString& nomeMunicipio);

} // namespace tavrin
